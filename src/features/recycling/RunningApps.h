#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace velmora::recycling {

// The applications running now: their bundle identifiers and their bundle locations, each
// application contributing whichever of the two it has.
struct RunningApps {
    std::set<std::string> bundleIDs;
    std::set<std::filesystem::path> urls;

    friend bool operator==(const RunningApps&, const RunningApps&) = default;
};

} // namespace velmora::recycling
