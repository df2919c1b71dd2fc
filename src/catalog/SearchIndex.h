#pragma once

#include "catalog/SearchResult.h"
#include "core/model/CatalogSnapshot.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::catalog {

// The applications of one catalog snapshot, searchable by display name and bundle name,
// ignoring case and diacritics; a Hangul syllable still being composed matches the syllables it
// can become. Names are folded and put in result order once, when the index is built, so that a
// query only scans.
class SearchIndex {
public:
    struct Entry {
        std::string appID;
        std::string displayName;
        std::string foldedDisplayName;  // the order of results
        std::string matchedDisplayName; // what queries are found in
        std::string matchedBundleName;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    SearchIndex() = default;
    // An index of every record of `snapshot`, in snapshot order.
    explicit SearchIndex(const core::CatalogSnapshot& snapshot);

    // The matches of `query`: names that begin with it first, then names that contain it,
    // each group ordered by folded display name and then identifier. Empty for a blank query.
    std::vector<SearchResult> results(std::string_view query) const;

    // The entries in snapshot order.
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_ = {};
    // Indices into entries_ by folded display name, then identifier: the order of results.
    std::vector<std::uint32_t> byName_ = {};
};

} // namespace velmora::catalog
