#pragma once

#include "core/model/LayoutFolder.h"
#include "core/model/LayoutPage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace velmora::core {

// The user's arrangement: main pages of items, and the folders those items refer to. A pure
// value; edits work on copies.
struct LayoutDocument {
    // The form of documents written today.
    static constexpr std::int64_t currentSchemaVersion = 2;
    // The earlier form, read and turned into the current one.
    static constexpr std::int64_t legacySchemaVersion = 1;
    // The most items a main page of the earlier form may hold.
    static constexpr std::size_t legacyMainPageLimit = 35;

    std::int64_t schemaVersion = currentSchemaVersion;
    std::uint64_t revision = 0; // the store's save counter; 0 for a document never saved
    std::vector<LayoutPage> pages;
    std::vector<LayoutFolder> folders;

    // Every application on a main page or in a folder.
    std::unordered_set<std::string> allAppIDs() const;

    // Checks a document of the current form; throws LauncherError (storageFailure with the
    // broken rule, or unsupportedVersion for a newer form).
    void validated() const;
    // Checks a document of the earlier form, whose main pages hold at most 35 items; throws
    // LauncherError (storageFailure).
    void validatedLegacyV1() const;

    friend bool operator==(const LayoutDocument&, const LayoutDocument&) = default;

private:
    // The structural rules, first failure thrown; `mainPageLimit` caps the items of a main page.
    void validateStructure(std::optional<std::size_t> mainPageLimit) const;
};

} // namespace velmora::core
