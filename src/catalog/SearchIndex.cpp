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
    byName_.resize(entries_.size());
    for (std::size_t i = 0; i < byName_.size(); ++i) {
        byName_[i] = static_cast<std::uint32_t>(i);
    }
    // Byte order of NFC UTF-8 is code-point order.
    std::stable_sort(byName_.begin(), byName_.end(), [this](std::uint32_t a, std::uint32_t b) {
        return std::tie(entries_[a].foldedDisplayName, entries_[a].appID) <
               std::tie(entries_[b].foldedDisplayName, entries_[b].appID);
    });
}

std::vector<SearchResult> SearchIndex::results(std::string_view query) const {
    const std::string folded =
        base::unicode::foldedForMatching(base::unicode::trimmingWhitespaceAndNewlines(query));
    if (folded.empty()) {
        return {};
    }
    // Walked in result order, so each group comes out ordered.
    std::vector<const Entry*> prefixMatches;
    std::vector<const Entry*> substringMatches;
    for (const std::uint32_t index : byName_) {
        const Entry& entry = entries_[index];
        if (entry.matchedDisplayName.starts_with(folded) ||
            entry.matchedBundleName.starts_with(folded)) {
            prefixMatches.push_back(&entry);
        } else if (entry.matchedDisplayName.find(folded) != std::string::npos ||
                   entry.matchedBundleName.find(folded) != std::string::npos) {
            substringMatches.push_back(&entry);
        }
    }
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
