#include "shell/StatusItemController.h"

#include "base/Localized.h"
#include "platform/ui/Menu.h"
#include "shell/MenuActionTarget.h"

namespace velmora::shell {

StatusItemController::StatusItemController(ui::StatusBar& statusBar,
                                           base::WeakPtr<SettingsHost> host)
    : statusBar_(statusBar), host_(std::move(host)) {}

void StatusItemController::apply(bool visible) {
    if (!visible) {
        item_.reset();
        return;
    }
    if (item_) {
        return;
    }
    item_ = statusBar_.makeItem(appearance(), makeMenu(host_));
}

ui::StatusItemAppearance StatusItemController::appearance() {
    ui::StatusItemAppearance appearance;
    appearance.symbolName = "square.grid.3x3.fill";
    appearance.accessibilityDescription = base::localized("Velmora");
    appearance.isTemplate = true;
    return appearance;
}

std::shared_ptr<const ui::Menu> StatusItemController::makeMenu(base::WeakPtr<SettingsHost> host) {
    const auto target = std::make_shared<const MenuActionTarget>(std::move(host));
    auto menu = std::make_shared<ui::Menu>();
    menu->addItem(base::localized("Settings\u2026"), [target] { target->showSettings(); })
        .keyEquivalent = ",";
    menu->addSeparator();
    menu->addItem(base::localized("Quit Velmora"), [target] { target->quit(); }).keyEquivalent =
        "q";
    return menu;
}

} // namespace velmora::shell
