#pragma once

#include <string>

namespace velmora::catalog {

// One application that matches a search, as the results page lists it.
struct SearchResult {
    std::string appID;
    std::string displayName;

    friend bool operator==(const SearchResult&, const SearchResult&) = default;
};

} // namespace velmora::catalog
