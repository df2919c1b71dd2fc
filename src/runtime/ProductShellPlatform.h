#pragma once

#include "input/PermissionProbe.h"
#include "input/SystemHotCornerReader.h"
#include "runtime/ProductShellActions.h"
#include "runtime/ShellServices.h"
#include "shell/ShellPanels.h"
#include "shell/StatusItemController.h"

#include <functional>

namespace velmora::ui {
class StatusBar;
}

namespace velmora::runtime {

// What the product shell is given besides the runtime: the panels and the status area of the
// desktop, the shell services, the platform half of its actions and the application's own
// commands. The program's entry point gives the live values; tests give their own. What is
// pointed to outlives the shell.
struct ProductShellPlatform {
    // Fills the platform operations of the actions' environment (the download folder, the
    // reveal, the prompt for `permission`, the input permission the runtime asks).
    using ActionsPlatform = std::function<void(ProductShellActions::Environment& environment,
                                               input::PermissionProbe& permission)>;

    shell::ShellPanels* panels = nullptr; // none: no shell is made
    ui::StatusBar* statusBar = nullptr;   // none: no status item
    ShellServices* services = nullptr;    // none: no login item, dock icon or restart
    ActionsPlatform actions = {};         // empty: exports go to the temporary folder, unshown
    // Asks the application to terminate in order.
    std::function<void()> terminate = {};
    // The main menu's commands that the status item carries on this desktop.
    shell::ApplicationCommands applicationCommands = {};
    // Reads the system's own corner actions, for the clash warning.
    input::SystemHotCornerReader::Read hotCorners = input::SystemHotCornerReader::readNothing;
};

} // namespace velmora::runtime
