#pragma once

namespace velmora::core {

// Which triggers open the launcher.
struct EntrySwitches {
    bool pinch = true;        // the trackpad pinch
    bool launchpadKey = true; // the keyboard's launcher key
    bool hotkey = true;       // the global keyboard shortcut
    bool hotCorner = false;   // the pointer entering the hot corner

    friend bool operator==(const EntrySwitches&, const EntrySwitches&) = default;
};

} // namespace velmora::core
