/*
 * Shows or removes the application's status bar item and builds its menu. apply() creates the item
 * with a closure that reads the host's state and calls makeMenu(), so the menu reflects that
 * moment and not the time the item was made. The menu's actions reach the host through one shared
 * target, or call the given commands directly.
 */
#include "shell/StatusItemController.h"

#include "base/Localized.h"
#include "platform/ui/Menu.h"
#include "shell/DisplayMenuItems.h"
#include "shell/MenuActionTarget.h"

namespace velmora::shell {

StatusItemController::StatusItemController(ui::StatusBar& statusBar,
                                           base::WeakPtr<SettingsHost> host,
                                           ApplicationCommands commands)
    : statusBar_(statusBar), host_(std::move(host)), commands_(std::move(commands)) {}

void StatusItemController::apply(bool visible) {
    if (!visible) {
        item_.reset();
        return;
    }
    // Applying true again keeps the item that is already there.
    if (item_) {
        return;
    }
    // The closure holds copies of the weak host and the commands, not this controller, so building
    // a menu does not depend on the controller's lifetime.
    item_ = statusBar_.makeItem(appearance(), [host = host_, commands = commands_] {
        // The state of the moment it opens; a host that is gone leaves the commands inert.
        const SettingsHost* live = host.get();
        return makeMenu(live != nullptr ? live->settingsSnapshot() : SettingsSnapshot{}, host,
                        commands);
    });
}

ui::StatusItemAppearance StatusItemController::appearance() {
    ui::StatusItemAppearance appearance;
    appearance.symbolName = "square.grid.3x3.fill";
    appearance.accessibilityDescription = base::localized("Velmora");
    // A template image is drawn by the system in the colour that suits the menu bar.
    appearance.isTemplate = true;
    return appearance;
}

std::shared_ptr<const ui::Menu>
StatusItemController::makeMenu(const SettingsSnapshot& snapshot, base::WeakPtr<SettingsHost> host,
                               const ApplicationCommands& commands) {
    // Each action that captures the target shares its ownership, so it lives as long as the menu
    // items that need it.
    const auto target = std::make_shared<const MenuActionTarget>(host);
    auto menu = std::make_shared<ui::Menu>();
    // A command that is not set leaves its item out of the menu.
    if (commands.showLauncher) {
        menu->addItem(base::localized("Show Velmora"), commands.showLauncher);
    }
    menu->addItem(base::localized("Settings\u2026"), [target] { target->showSettings(); })
        .keyEquivalent = ",";
    if (commands.showGestureStatus) {
        menu->addItem(base::localized("Gesture Status\u2026"), commands.showGestureStatus);
    }
    menu->addSeparator();
    DisplayMenuItems::add(*menu, snapshot, target, host);
    menu->addSeparator();
    menu->addItem(base::localized("Check for Updates"), [target] { target->checkForUpdates(); });
    menu->addItem(base::localized("Restart"), [target] { target->restart(); });
    menu->addSeparator();
    menu->addItem(base::localized("Quit Velmora"), [target] { target->quit(); }).keyEquivalent =
        "q";
    return menu;
}

} // namespace velmora::shell
