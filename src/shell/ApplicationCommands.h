#pragma once

#include <functional>

namespace velmora::shell {

// The main menu's commands that are not the settings host's, which the status item's menu
// carries on a desktop without a menu bar. Either may be empty, and is then left out.
struct ApplicationCommands {
    std::function<void()> showLauncher = nullptr;      // "Show Velmora"
    std::function<void()> showGestureStatus = nullptr; // "Gesture Status…"
};

} // namespace velmora::shell
