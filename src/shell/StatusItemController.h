#pragma once

#include "base/WeakPtr.h"
#include "platform/ui/StatusBar.h"
#include "shell/ApplicationCommands.h"
#include "shell/SettingsHost.h"
#include "shell/SettingsSnapshot.h"

#include <memory>

namespace velmora::ui {
class Menu;
}

namespace velmora::shell {

// The application's item in the status area and its menu, shown while the menu-bar icon
// preference is on. This desktop has no menu bar, so the item's menu also carries the main
// menu's commands and the grid's display controls. Main thread.
class StatusItemController {
public:
    // No item yet; `statusBar` outlives the controller, the host is held weakly.
    StatusItemController(ui::StatusBar& statusBar, base::WeakPtr<SettingsHost> host,
                         ApplicationCommands commands = {});
    StatusItemController(const StatusItemController&) = delete;
    StatusItemController& operator=(const StatusItemController&) = delete;

    // Shows the item (once) or removes it. Without a status area nothing is shown, and a later
    // call tries again.
    void apply(bool visible);
    // Whether the item is shown.
    bool hasItem() const { return item_ != nullptr; }

    // The status item's menu for `snapshot`: "Show Velmora", "Settings…", "Gesture Status…",
    // the sort order, columns and rows, "Check for Updates", "Restart" and "Quit Velmora",
    // acting on `host` and `commands`. Made afresh each time the menu opens.
    static std::shared_ptr<const ui::Menu> makeMenu(const SettingsSnapshot& snapshot,
                                                    base::WeakPtr<SettingsHost> host,
                                                    const ApplicationCommands& commands = {});
    // How the item looks: the grid symbol, named "Velmora" for accessibility.
    static ui::StatusItemAppearance appearance();

private:
    ui::StatusBar& statusBar_;
    base::WeakPtr<SettingsHost> host_;
    ApplicationCommands commands_;
    std::unique_ptr<ui::StatusItem> item_ = nullptr; // while shown
};

} // namespace velmora::shell
