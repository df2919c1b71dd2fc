#pragma once

#include "base/Scheduler.h"
#include "base/WeakPtr.h"
#include "shell/OnboardingModel.h"
#include "shell/PanelWindow.h"
#include "shell/RepeatingTimer.h"
#include "shell/SettingsHost.h"
#include "shell/ShellPanels.h"

#include <functional>
#include <memory>

namespace velmora::shell {

// The first-run panel: welcome, the input permission and the dock icon. While the user is away
// granting the permission it steps out of the way, and comes back when the application is
// active again or the permission has been granted. The product shell makes it at the first
// start, shows it once and drops it when it closes. Main thread.
class OnboardingPanelController {
public:
    // The model over `host` (held weakly) and its hidden panel made by `panels`; the refresh
    // timer runs on `scheduler`. Both outlive the controller.
    OnboardingPanelController(ShellPanels& panels, base::Scheduler& scheduler,
                              base::WeakPtr<SettingsHost> host);
    OnboardingPanelController(const OnboardingPanelController&) = delete;
    OnboardingPanelController& operator=(const OnboardingPanelController&) = delete;

    OnboardingModel& model() { return model_; }
    PanelWindow& panel() { return *panel_; }

    // Centres the panel above the launcher, brings it to the front and starts the refresh.
    void show();
    // Refreshes the model; brings back a panel waiting for the permission once it is granted.
    void refresh();
    // The panel's "Open System Settings…": hides the panel and asks the host for the
    // permission; when the system's settings did not open, the panel comes back at once.
    void requestPermission();
    // The application became active: a panel waiting for the permission comes back.
    void returnToSetupIfWaiting();

    // Whether the panel is away while the user grants the permission.
    bool isWaitingForPermission() const { return waitingForPermission_; }
    // Whether the once-a-second refresh runs.
    bool isRefreshing() const { return refreshTimer_.isRunning(); }

    // Called once each time the panel closes, by its close button or by finishing. It may
    // destroy the controller.
    std::function<void()> onClose = nullptr;

    // The time between two refreshes while the panel is shown.
    static constexpr double refreshIntervalSeconds = 1.0;

private:
    void comeBack();
    void windowWillClose();

    OnboardingModel model_;              // outlives the panel, which shows it
    std::unique_ptr<PanelWindow> panel_; // owned
    RepeatingTimer refreshTimer_;
    bool waitingForPermission_ = false;
    base::WeakPtrFactory<OnboardingPanelController> weakFactory_{this};
};

} // namespace velmora::shell
