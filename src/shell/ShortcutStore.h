#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora::shell {

// Where the recorded global shortcuts are kept, by name (the launcher's is
// input::GlobalShortcut::toggleLauncher). A shortcut is its key combination as portable text:
// the modifiers "Ctrl", "Alt", "Shift" and "Meta" and then the key, joined by "+"
// ("Ctrl+Shift+L"). Main thread.
class ShortcutStore {
public:
    virtual ~ShortcutStore() = default;

    // The combination recorded for `name`; nothing when none is.
    virtual std::optional<std::string> shortcut(std::string_view name) const = 0;
    // Records `combination` for `name`, or clears it; throws LauncherError (storageFailure)
    // when it cannot be kept.
    virtual void setShortcut(std::string_view name, std::optional<std::string> combination) = 0;
};

} // namespace velmora::shell
