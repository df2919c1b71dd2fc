#pragma once

#include "base/FileSystem.h"

#include <cstddef>
#include <filesystem>

namespace velmora::catalog {

// One application bundle found below a root during a refresh.
struct AppLeaf {
    std::filesystem::path sourceURL;    // as listed in its folder (a link stays a link)
    std::filesystem::path canonicalURL; // the real bundle, every link resolved
    bool isSymbolicLink = false;
    std::size_t rootIndex = 0;
    base::FileStatus status = {}; // of the real bundle folder, as the walk found it

    friend bool operator==(const AppLeaf&, const AppLeaf&) = default;
};

} // namespace velmora::catalog
