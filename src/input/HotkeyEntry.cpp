/*
 * Connects the launcher shortcut to onTrigger: the first enabling registers a handler, and later
 * calls just switch the name on or off.
 */
#include "input/HotkeyEntry.h"

#include "input/GlobalShortcut.h"

namespace velmora::input {

HotkeyEntry::HotkeyEntry(GlobalShortcutCenter& shortcuts) : shortcuts_(shortcuts) {}

void HotkeyEntry::apply(bool enabled) {
    if (enabled) {
        if (!handlerInstalled_) {
            // The center keeps handlers for its whole life, so a second registration would double
            // each press, and the weak pointer covers an entry destroyed earlier.
            shortcuts_.onKeyDown(GlobalShortcut::toggleLauncher, [weak = weakFactory_.weak()] {
                HotkeyEntry* self = weak.get();
                if (self != nullptr && self->onTrigger) {
                    const auto handler = self->onTrigger;
                    handler();
                }
            });
            handlerInstalled_ = true;
        }
        shortcuts_.enable(GlobalShortcut::toggleLauncher);
    } else {
        shortcuts_.disable(GlobalShortcut::toggleLauncher);
    }
    isEnabled_ = enabled;
}

} // namespace velmora::input
