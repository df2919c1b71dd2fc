/*
 * Decides whether an earlier layout is offered: it flattens the layout to bundle identifiers,
 * counts those the catalog index contains, and returns the layout with its counts or a reason.
 */
#include "legacy/LegacyMatching.h"

#include "legacy/LegacyCatalogIndex.h"

#include <string>
#include <vector>

namespace velmora::legacy {

LegacyLayoutProbe LegacyMatching::probe(const LegacyLayout& layout,
                                        const core::CatalogSnapshot& catalog) {
    const std::vector<std::string> ids = layout.bundleIDs();
    // Without this check an empty layout would pass the threshold below, since 0 * 2 >= 0 holds.
    if (ids.empty()) {
        return LegacyLayoutProbe::unavailable(LegacyUnavailableReason::empty);
    }
    const LegacyCatalogIndex index(catalog);
    std::size_t matched = 0;
    for (const std::string& id : ids) {
        matched += index.contains(id) ? 1 : 0;
    }
    // At least half, exactly half included, compared in integers so that no rounding decides.
    if (matched * 2 >= ids.size()) {
        // With 5 identifiers, 3 matches get here (6 >= 5) but 2 do not (4 < 5).
        return LegacyLayoutProbe::available(
            LegacyLayoutSummary{
                .pageCount = layout.pages.size(),
                .folderCount = layout.folderCount(),
                .appEntryCount = ids.size(),
                .matchedCount = matched,
            },
            layout);
    }
    return LegacyLayoutProbe::unavailable(LegacyUnavailableReason::belowMatchThreshold);
}

} // namespace velmora::legacy
