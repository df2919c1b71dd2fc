#pragma once

#include <string>

namespace velmora::input {

// The other launcher that claims the same pinch, as the build names it: while any process of
// it runs, this one steps back.
struct ConflictingLauncher {
    std::string bundleIdentifier = {}; // empty: no launcher is watched
    std::string name = {};             // its display name, in texts

    // The launcher this build was configured with.
    static ConflictingLauncher configured();
    // The reason input stops while it runs: its name and " running".
    std::string runningReason() const { return name + " running"; }

    friend bool operator==(const ConflictingLauncher&, const ConflictingLauncher&) = default;
};

} // namespace velmora::input
