#pragma once

#include "core/model/AppRecord.h"
#include "core/model/InstalledApps.h"
#include "core/model/LayoutDocument.h"
#include "core/model/ReconcileDiagnostics.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace velmora::core {

// Placement of applications the layout has not stored yet: shared by the reconciliation with the
// catalog and by the restore of an earlier layout. Built on LayoutMutationAlgorithms' placement rules.
struct LayoutReconciliation {
    LayoutReconciliation() = delete;

    // The sort key of a record in a first layout: its display name folded for case and
    // diacritics, then its identifier.
    struct FirstLayoutKey {
        std::string foldedName;
        std::string id;

        friend bool operator==(const FirstLayoutKey&, const FirstLayoutKey&) = default;
    };

    // The first-layout key of `record`.
    static FirstLayoutKey firstLayoutKey(const AppRecord& record);
    // Whether `a` goes before `b` in a first layout (code-point order of the folded names, then
    // of the identifiers): a strict weak ordering.
    static bool precedesInFirstLayout(const FirstLayoutKey& a, const FirstLayoutKey& b);

    // Places `records` in first-layout order: every record that is not a confirmed game on the
    // main pages, alphabetically, then the confirmed games in the games folder. Counts what it
    // placed into `diagnostics`.
    static void appendInFirstLayoutOrder(std::span<const AppRecord> records,
                                         LayoutDocument& document, std::int64_t capacity,
                                         InstalledApps installed,
                                         ReconcileDiagnostics& diagnostics);
    // Puts the confirmed game `appID` after the last visible member of the games folder, or in a
    // new games folder appended to the main pages when the document has none.
    static void appendToGamesFolder(LayoutDocument& document, const std::string& appID,
                                    std::int64_t capacity, InstalledApps installed);
};

} // namespace velmora::core
