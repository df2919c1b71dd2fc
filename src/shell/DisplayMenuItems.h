#pragma once

#include "base/WeakPtr.h"
#include "shell/SettingsHost.h"
#include "shell/SettingsSnapshot.h"

#include <memory>

namespace velmora::ui {
class Menu;
}

namespace velmora::shell {

class MenuActionTarget;

// The grid's display controls that both the background menu and the status item's menu carry:
// the "Sort By" submenu with the check mark on the snapshot's sort mode, then the "Columns"
// (4 to 12) and "Rows" (3 to 8) stepper rows, each step one preference change through `host`.
struct DisplayMenuItems {
    DisplayMenuItems() = delete;

    static void add(ui::Menu& menu, const SettingsSnapshot& snapshot,
                    const std::shared_ptr<const MenuActionTarget>& target,
                    const base::WeakPtr<SettingsHost>& host);
};

} // namespace velmora::shell
