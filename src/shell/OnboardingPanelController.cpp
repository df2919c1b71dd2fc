/*
 * Drives the first-run panel and its trip to the system's settings. requestPermission() hides the
 * panel and sets waitingForPermission_; a refresh that finds the permission granted, or the
 * application becoming active, brings it back through comeBack(), which clears the flag. Finishing
 * closes the panel, and every close ends in windowWillClose(), which stops the timer before
 * onClose runs.
 */
#include "shell/OnboardingPanelController.h"

#include <cassert>

namespace velmora::shell {

OnboardingPanelController::OnboardingPanelController(ShellPanels& panels,
                                                     base::Scheduler& scheduler,
                                                     base::WeakPtr<SettingsHost> host)
    : model_(std::move(host)), refreshTimer_(scheduler) {
    // The activation chain belongs to `panels`, which outlives this controller, so its handler may
    // be called after the controller is gone.
    const auto weak = weakFactory_.weak();
    panel_ = panels.makeOnboardingPanel(model_, [weak] {
        if (weak) {
            weak->requestPermission();
        }
    });
    assert(panel_ != nullptr);
    panels.applicationDidBecomeActive().add([weak] {
        if (weak) {
            weak->returnToSetupIfWaiting();
        }
    });
    panel_->setOnWillClose([weak] {
        if (weak) {
            weak->windowWillClose();
        }
    });
    model_.onFinish = [weak] {
        if (weak) {
            weak->panel_->close();
        }
    };
}

void OnboardingPanelController::show() {
    panel_->center();
    panel_->setLevel(PanelLevel::aboveLauncher);
    panel_->bringToFront();
    refreshTimer_.start(refreshIntervalSeconds, [weak = weakFactory_.weak()] {
        if (weak) {
            weak->refresh();
        }
    });
}

void OnboardingPanelController::refresh() {
    model_.refresh();
    // Without the waiting check, a granted permission would pull the panel to the front every
    // second.
    if (model_.snapshot().accessibilityTrusted && waitingForPermission_) {
        comeBack();
    }
}

void OnboardingPanelController::requestPermission() {
    waitingForPermission_ = true;
    panel_->orderOut();
    SettingsHost* host = model_.host();
    if (host != nullptr && host->requestAccessibility()) {
        return; // away until the permission is granted or the application is active again
    }
    // The flag may already be cleared if the application became active during the request; the
    // panel is then back.
    if (waitingForPermission_) {
        comeBack();
    }
}

void OnboardingPanelController::returnToSetupIfWaiting() {
    if (waitingForPermission_) {
        comeBack();
    }
}

void OnboardingPanelController::comeBack() {
    // Cleared first: bringToFront() activates the application, and the activation handler must not
    // find the panel still waiting and come back again.
    waitingForPermission_ = false;
    model_.refresh();
    panel_->bringToFront();
}

void OnboardingPanelController::windowWillClose() {
    // Otherwise a later activation would bring a closed panel back.
    waitingForPermission_ = false;
    refreshTimer_.stop();
    // The handler may destroy this controller, and with it the handler: it runs from a copy,
    // and nothing follows it.
    if (const std::function<void()> handler = onClose) {
        handler();
    }
}

} // namespace velmora::shell
