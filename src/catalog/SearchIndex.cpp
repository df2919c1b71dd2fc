#include "catalog/SearchIndex.h"

#include "base/Unicode.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace velmora::catalog {

SearchIndex::SearchIndex(const core::CatalogSnapshot& snapshot) {
    entries_.reserve(snapshot.apps.size());
    for (const auto& app : snapshot.apps) {
        entries_.push_back(Entry{app.id, app.displayName, base::unicode::folded(app.displayName),
                                 base::unicode::foldedForMatching(app.displayName),
                                 base::unicode::foldedForMatching(app.bundleName)});
    }
    std::vector<std::uint32_t> byName(entries_.size());
    std::iota(byName.begin(), byName.end(), 0u);
    // Byte order of NFC UTF-8 is code-point order.
    std::stable_sort(byName.begin(), byName.end(), [this](std::uint32_t a, std::uint32_t b) {
        return std::tie(entries_[a].foldedDisplayName, entries_[a].appID) <
               std::tie(entries_[b].foldedDisplayName, entries_[b].appID);
    });
    spans_.reserve(byName.size());
    for (const std::uint32_t index : byName) {
        const Entry& entry = entries_[index];
        Span span{index, matchText_.size()};
        matchText_.append(entry.matchedDisplayName).push_back('\0');
        span.bundleStart = matchText_.size();
        matchText_.append(entry.matchedBundleName).push_back('\0');
        span.end = matchText_.size();
        spans_.push_back(span);
    }
}

std::vector<SearchResult> SearchIndex::results(std::string_view query) const {
    const std::string folded =
        base::unicode::foldedForMatching(base::unicode::trimmingWhitespaceAndNewlines(query));
    if (folded.empty()) {
        return {};
    }
    const std::string_view text = matchText_;
    const auto field = [&](std::size_t start, std::size_t end) {
        return text.substr(start, end - 1 - start); // without its NUL
    };
    // Only the entries the text holds the query in are looked at; each is then checked field by
    // field, since a query holding a NUL could be found across two of them. Walked in result
    // order, so each group comes out ordered.
    // Prefix matches fill `matches` from the front, the others from the back.
    std::vector<const Entry*> matches(spans_.size());
    std::size_t prefixCount = 0;
    std::size_t substringCount = 0;
    auto span = spans_.begin();
    for (std::size_t at = text.find(folded); at != std::string_view::npos;
         at = text.find(folded, at)) {
        while (span->end <= at) {
            ++span; // an entry without the query
        }
        const std::string_view display = field(span->displayStart, span->bundleStart);
        const std::string_view bundle = field(span->bundleStart, span->end);
        const Entry* entry = &entries_[span->entry];
        if (display.starts_with(folded) || bundle.starts_with(folded)) {
            matches[prefixCount++] = entry;
        } else if (display.find(folded) != std::string_view::npos ||
                   bundle.find(folded) != std::string_view::npos) {
            matches[matches.size() - ++substringCount] = entry;
        }
        at = span->end; // the next entry's names
        if (++span == spans_.end()) {
            break;
        }
    }
    std::vector<SearchResult> results;
    results.reserve(prefixCount + substringCount);
    const auto add = [&](const Entry* entry) {
        results.push_back(SearchResult{entry->appID, entry->displayName});
    };
    std::for_each(matches.begin(), matches.begin() + static_cast<std::ptrdiff_t>(prefixCount), add);
    std::for_each(matches.rbegin(), matches.rbegin() + static_cast<std::ptrdiff_t>(substringCount),
                  add);
    return results;
}

} // namespace velmora::catalog
