#pragma once

#include "base/WeakPtr.h"
#include "shell/SettingsHost.h"
#include "shell/SettingsSnapshot.h"

#include <memory>

namespace velmora::ui {
class Menu;
}

namespace velmora::shell {

// The menu of a secondary click on the launcher grid's empty background: settings, the sort
// order, the grid's columns and rows, restart, quit and the update check.
struct BackgroundMenuBuilder {
    BackgroundMenuBuilder() = delete;

    // A new menu showing `snapshot` (the check mark on its sort mode, its columns and rows),
    // whose actions go to `host`. Made afresh for every request; it reflects the snapshot taken
    // when it opened.
    static std::shared_ptr<const ui::Menu> make(const SettingsSnapshot& snapshot,
                                                base::WeakPtr<SettingsHost> host);
};

} // namespace velmora::shell
