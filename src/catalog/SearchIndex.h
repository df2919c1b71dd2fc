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
    // Where one entry's matched names lie in matchText_.
    struct Span {
        std::uint32_t entry = 0;      // index into entries_
        std::size_t displayStart = 0; // its matched display name, then a NUL
        std::size_t bundleStart = 0;  // its matched bundle name, then a NUL
        std::size_t end = 0;          // one past the bundle name's NUL
    };

    std::vector<Entry> entries_ = {};
    // The matched names of every entry, in result order (folded display name, then identifier),
    // one after the other: a query is found in them by one pass over contiguous text.
    std::string matchText_ = {};
    std::vector<Span> spans_ = {}; // in result order
};

} // namespace velmora::catalog
