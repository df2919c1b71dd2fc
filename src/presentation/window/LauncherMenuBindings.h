#pragma once

#include "presentation/window/MenuBarInteraction.h"

namespace velmora::presentation {

class LauncherWindowController;

// The live operations the window controller gives its menu-bar interaction: the foreground
// context's applications, the controller's windows and the display coordinator. Each holds the
// controller weakly and, once it is gone, answers none or false and does nothing.
class LauncherMenuBindings {
public:
    // The environment over `controller`.
    static MenuBarInteraction::Environment environment(LauncherWindowController& controller);
};

} // namespace velmora::presentation
