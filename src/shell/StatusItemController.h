#pragma once

#include "base/WeakPtr.h"
#include "platform/ui/StatusBar.h"
#include "shell/SettingsHost.h"

#include <memory>

namespace velmora::ui {
class Menu;
}

namespace velmora::shell {

// The application's item in the status area and its menu (settings and quit), shown while the
// menu-bar icon preference is on. Main thread.
class StatusItemController {
public:
    // No item yet; `statusBar` outlives the controller, the host is held weakly.
    StatusItemController(ui::StatusBar& statusBar, base::WeakPtr<SettingsHost> host);
    StatusItemController(const StatusItemController&) = delete;
    StatusItemController& operator=(const StatusItemController&) = delete;

    // Shows the item (once) or removes it. Without a status area nothing is shown, and a later
    // call tries again.
    void apply(bool visible);
    // Whether the item is shown.
    bool hasItem() const { return item_ != nullptr; }

    // The status item's menu: "Settings…" and "Quit Velmora", acting on `host`.
    static std::shared_ptr<const ui::Menu> makeMenu(base::WeakPtr<SettingsHost> host);
    // How the item looks: the grid symbol, named "Velmora" for accessibility.
    static ui::StatusItemAppearance appearance();

private:
    ui::StatusBar& statusBar_;
    base::WeakPtr<SettingsHost> host_;
    std::unique_ptr<ui::StatusItem> item_ = nullptr; // while shown
};

} // namespace velmora::shell
