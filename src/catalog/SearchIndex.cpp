#include "catalog/SearchIndex.h"

#include "base/Unicode.h"

#include <algorithm>
#include <tuple>

namespace velmora::catalog {

SearchIndex::SearchIndex(const core::CatalogSnapshot& snapshot) {
    entries_.reserve(snapshot.apps.size());
    for (const auto& app : snapshot.apps) {
        entries_.push_back(Entry{app.id, app.displayName, base::unicode::folded(app.displayName),
                                 base::unicode::foldedForMatching(app.displayName),
                                 base::unicode::foldedForMatching(app.bundleName)});
    }
}

std::vector<SearchResult> SearchIndex::results(std::string_view query) const {
    const std::string folded =
        base::unicode::foldedForMatching(base::unicode::trimmingWhitespaceAndNewlines(query));
    if (folded.empty()) {
        return {};
    }
    std::vector<const Entry*> prefixMatches;
    std::vector<const Entry*> substringMatches;
    for (const auto& entry : entries_) {
        if (entry.matchedDisplayName.starts_with(folded) ||
            entry.matchedBundleName.starts_with(folded)) {
            prefixMatches.push_back(&entry);
        } else if (entry.matchedDisplayName.find(folded) != std::string::npos ||
                   entry.matchedBundleName.find(folded) != std::string::npos) {
            substringMatches.push_back(&entry);
        }
    }
    // Byte order of NFC UTF-8 is code-point order.
    const auto byName = [](const Entry* a, const Entry* b) {
        return std::tie(a->foldedDisplayName, a->appID) < std::tie(b->foldedDisplayName, b->appID);
    };
    std::sort(prefixMatches.begin(), prefixMatches.end(), byName);
    std::sort(substringMatches.begin(), substringMatches.end(), byName);
    std::vector<SearchResult> results;
    results.reserve(prefixMatches.size() + substringMatches.size());
    for (const auto* group : {&prefixMatches, &substringMatches}) {
        for (const Entry* entry : *group) {
            results.push_back(SearchResult{entry->appID, entry->displayName});
        }
    }
    return results;
}

} // namespace velmora::catalog
