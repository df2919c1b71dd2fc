/*
 * Builds catalogs, id sets and an empty layout for benchmarks without touching the disk. Records
 * depend only on their number, so the same range gives the same catalog in every run, while the
 * page id in emptyLayout() is random.
 */
#pragma once

#include "core/model/AppIDSet.h"
#include "core/model/CatalogSnapshot.h"
#include "core/model/LayoutDocument.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A deterministic catalog that looks like a real one: mixed case, accented names, a few games.
namespace velmora::bench {

// Unsigned arithmetic wraps by definition, which keeps the sequence the same everywhere. Seed 0
// starts at state 12345, divisible by 3, so it takes two syllables, "dor" and "ra", and gives
// "dorra 0".
inline std::string syntheticName(std::uint32_t seed) {
    static constexpr std::array<const char*, 16> syllables = {
        "ka",      "Lo", "mi", "\u00C9t", "ra",  "zu", "Bel",     "no",
        "t\u00F6", "Sa", "ve", "qui",     "dor", "Fa", "\u00E7a", "pe"};
    std::string name;
    std::uint32_t state = seed * 2654435761u + 12345u;
    const int length = 2 + static_cast<int>(state % 3);
    for (int i = 0; i < length; ++i) {
        state = state * 1103515245u + 12345u;
        // Takes the upper bits because the low bits of such a generator repeat after a few steps.
        name += syllables[(state >> 16) % syllables.size()];
    }
    return name + " " + std::to_string(seed % 97);
}

inline core::AppRecord syntheticRecord(std::uint32_t n) {
    core::AppRecord record;
    record.id = "bundle:com.example.app" + std::to_string(n);
    record.bundleID = "com.example.app" + std::to_string(n);
    record.displayName = syntheticName(n);
    record.bundleName = record.displayName;
    // Hits 7, 57, 107 and so on, so a catalog of 1,000 from 0 holds 20 games.
    if (n % 50 == 7) { // one in fifty: a confirmed game
        record.categoryType = "public.app-category.puzzle-games";
        record.isAppStoreGame = true;
    }
    return record;
}

// `count` applications numbered from `first`.
inline core::CatalogSnapshot syntheticCatalog(std::uint32_t count, std::uint32_t first = 0) {
    core::CatalogSnapshot snapshot{1, {}};
    snapshot.apps.reserve(count);
    // A count of 3 from 10 gives 10, 11 and 12. The sum must fit 32 bits; if it wraps below
    // `first`, no record is made.
    for (std::uint32_t n = first; n < first + count; ++n) {
        snapshot.apps.push_back(syntheticRecord(n));
    }
    return snapshot;
}

inline core::AppIDSet idsOf(const core::CatalogSnapshot& snapshot) {
    core::AppIDSet ids;
    ids.reserve(snapshot.apps.size());
    for (const core::AppRecord& record : snapshot.apps) {
        ids.insert(record.id);
    }
    return ids;
}

// A first layout: one empty main page, nothing stored.
inline core::LayoutDocument emptyLayout() {
    core::LayoutDocument document;
    document.pages.push_back(core::LayoutPage{base::Uuid::random(), {}});
    return document;
}

} // namespace velmora::bench
