#pragma once

#include <cstddef>
#include <filesystem>

namespace velmora::catalog {

// One application bundle found below a root during a refresh.
struct AppLeaf {
    std::filesystem::path sourceURL;    // as listed in its folder (a link stays a link)
    std::filesystem::path canonicalURL; // the real bundle, every link resolved
    bool isSymbolicLink = false;
    std::size_t rootIndex = 0;

    friend bool operator==(const AppLeaf&, const AppLeaf&) = default;
};

} // namespace velmora::catalog
