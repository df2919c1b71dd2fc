#pragma once

#include "input/KeyboardShortcut.h"

#include <functional>
#include <optional>
#include <string_view>

namespace velmora::input {

// The global-shortcut component: it keeps shortcuts under names (recorded by the user and
// stored in the user defaults), and calls the handlers of a name whenever its shortcut is
// pressed anywhere in the session while the name is enabled. Main thread only.
class GlobalShortcutCenter {
public:
    virtual ~GlobalShortcutCenter() = default;

    // Adds a handler of the key-down of `name`'s shortcut; it stays for the center's life.
    virtual void onKeyDown(std::string_view name, std::function<void()> handler) = 0;
    // Lets `name`'s shortcut fire, or stops it firing (the handlers stay).
    virtual void enable(std::string_view name) = 0;
    virtual void disable(std::string_view name) = 0;
    // The shortcut recorded for `name`, if any.
    virtual std::optional<KeyboardShortcut> shortcut(std::string_view name) const = 0;
    // Records `shortcut` for `name` (nothing: clears it); an enabled name follows at once.
    virtual void setShortcut(std::string_view name, std::optional<KeyboardShortcut> shortcut) = 0;
};

} // namespace velmora::input
