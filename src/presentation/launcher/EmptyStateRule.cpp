/*
 * Picks the launcher's empty-state message by testing its conditions in order of priority, the
 * first match deciding.
 */
#include "presentation/launcher/EmptyStateRule.h"

#include <algorithm>

namespace velmora::presentation {

std::optional<EmptyStateMessage>
emptyStateMessage(bool hasCatalog, bool folderOpen, const std::string& query, bool hasSearchResults,
                  const std::vector<std::vector<core::LayoutItem>>& pages) {
    if (!hasCatalog) {
        return EmptyStateMessage{"Loading…", false};
    }
    if (folderOpen) {
        return std::nullopt;
    }
    if (!query.empty()) {
        return hasSearchResults ? std::nullopt
                                : std::optional(EmptyStateMessage{"No Results", true});
    }
    // all_of is true for an empty range, so having no pages counts as nothing to show, just like
    // having only empty pages.
    const bool nothing =
        std::all_of(pages.begin(), pages.end(), [](const auto& page) { return page.empty(); });
    return nothing ? std::optional(EmptyStateMessage{"No Applications Found", false})
                   : std::nullopt;
}

} // namespace velmora::presentation
