#pragma once

#include "base/WeakPtr.h"
#include "input/GlobalShortcutCenter.h"

#include <functional>

namespace velmora::input {

// Opens the launcher from the user's global shortcut, "toggleLauncher". Main thread.
class HotkeyEntry {
public:
    // An entry over `shortcuts` (which outlives it); nothing registered yet.
    explicit HotkeyEntry(GlobalShortcutCenter& shortcuts);

    HotkeyEntry(const HotkeyEntry&) = delete;
    HotkeyEntry& operator=(const HotkeyEntry&) = delete;

    // Lets the shortcut fire or not; the handler is registered the first time it is enabled.
    void apply(bool enabled);

    bool handlerInstalled() const { return handlerInstalled_; }
    bool isEnabled() const { return isEnabled_; }

    // Told each press of the shortcut while enabled.
    std::function<void()> onTrigger = {};

private:
    GlobalShortcutCenter& shortcuts_;
    bool handlerInstalled_ = false;
    bool isEnabled_ = false;
    base::WeakPtrFactory<HotkeyEntry> weakFactory_{this};
};

} // namespace velmora::input
