#pragma once

#include <string>
#include <string_view>

namespace velmora::input {

// The program's one global keyboard shortcut, and where the shortcut component keeps what the
// user recorded for it.
struct GlobalShortcut {
    GlobalShortcut() = delete;

    // The name of the shortcut that toggles the launcher.
    static constexpr std::string_view toggleLauncher = "toggleLauncher";
    // The shortcut component's own prefix of its user-defaults keys.
    static constexpr std::string_view userDefaultsKeyPrefix = "KeyboardShortcuts_";

    // The user-defaults key under which the shortcut named `name` is kept.
    static std::string userDefaultsKey(std::string_view name);
};

} // namespace velmora::input
