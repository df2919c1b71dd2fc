#pragma once

#include "base/Scheduler.h"
#include "base/WeakPtr.h"
#include "shell/PanelWindow.h"
#include "shell/RepeatingTimer.h"
#include "shell/SettingsHost.h"
#include "shell/SettingsModel.h"
#include "shell/ShellPanels.h"

#include <functional>
#include <memory>

namespace velmora::shell {

// The settings panel: one for the run, hidden when closed and shown again later. While shown it
// refreshes its model once a second. The product shell makes one on first use and keeps it.
// Main thread.
class SettingsPanelController {
public:
    // The model over `host` (held weakly) and its hidden panel made by `panels`; the refresh
    // timer runs on `scheduler`. Both outlive the controller.
    SettingsPanelController(ShellPanels& panels, base::Scheduler& scheduler,
                            base::WeakPtr<SettingsHost> host);
    SettingsPanelController(const SettingsPanelController&) = delete;
    SettingsPanelController& operator=(const SettingsPanelController&) = delete;

    SettingsModel& model() { return model_; }
    PanelWindow& panel() { return *panel_; }

    // Refreshes the model; sizes and centres a panel that is not visible; puts it above the
    // launcher or among ordinary windows; brings it to the front and restarts the refresh.
    void show(bool aboveLauncher);
    // Whether the once-a-second refresh runs.
    bool isRefreshing() const { return refreshTimer_.isRunning(); }

    // Called when the panel closes, after its refresh has stopped.
    std::function<void()> onClose = nullptr;

    // The time between two refreshes while the panel is shown.
    static constexpr double refreshIntervalSeconds = 1.0;

private:
    void windowWillClose();

    SettingsModel model_; // outlives the panel, which shows it
    ShellPanels& panels_;
    std::unique_ptr<PanelWindow> panel_; // owned; reused after every close
    RepeatingTimer refreshTimer_;
    base::WeakPtrFactory<SettingsPanelController> weakFactory_{this};
};

} // namespace velmora::shell
