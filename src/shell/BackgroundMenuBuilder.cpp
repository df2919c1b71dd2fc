/*
 * Builds the menu from top to bottom, letting all its plain items share one action target that
 * stays alive as long as an item's callback holds it. The stepper rows get the weak host directly
 * instead of going through that target.
 */
#include "shell/BackgroundMenuBuilder.h"

#include "base/Localized.h"
#include "platform/ui/Menu.h"
#include "shell/DisplayMenuItems.h"
#include "shell/MenuActionTarget.h"

namespace velmora::shell {

std::shared_ptr<const ui::Menu> BackgroundMenuBuilder::make(const SettingsSnapshot& snapshot,
                                                            base::WeakPtr<SettingsHost> host) {
    // `host` is copied here, not moved, because DisplayMenuItems::add needs it again below.
    const auto target = std::make_shared<const MenuActionTarget>(host);
    auto menu = std::make_shared<ui::Menu>(base::localized("Velmora"));
    menu->addItem(base::localized("Settings\u2026"), [target] { target->showSettings(); })
        .keyEquivalent = ",";
    DisplayMenuItems::add(*menu, snapshot, target, host);
    menu->addSeparator();
    menu->addItem(base::localized("Restart"), [target] { target->restart(); });
    menu->addItem(base::localized("Quit"), [target] { target->quit(); }).keyEquivalent = "q";
    menu->addSeparator();
    menu->addItem(base::localized("Check for Updates"), [target] { target->checkForUpdates(); });
    return menu;
}

} // namespace velmora::shell
