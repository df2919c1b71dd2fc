#pragma once

#include "base/WeakPtr.h"
#include "shell/SettingsHost.h"

#include <any>

namespace velmora::shell {

// What the shell's menu items do: each action ends in one operation of the host, and does
// nothing once the host is gone. Main thread.
class MenuActionTarget {
public:
    explicit MenuActionTarget(base::WeakPtr<SettingsHost> host) : host_(std::move(host)) {}

    // Opens the settings panel.
    void showSettings() const;
    // Restarts the application.
    void restart() const;
    // Quits the application.
    void quit() const;
    // Starts a manual update check.
    void checkForUpdates() const;
    // Changes the sort order to the mode named by `representedObject`, the chosen item's
    // stored value; nothing unless it is the text of a sort mode.
    void chooseSort(const std::any& representedObject) const;

private:
    base::WeakPtr<SettingsHost> host_;
};

} // namespace velmora::shell
