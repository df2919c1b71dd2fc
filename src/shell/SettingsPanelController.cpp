/*
 * Shows the settings panel and keeps its model fresh while it is open. show() may be called on an
 * open panel: it then keeps its size and place, takes the new level and starts the refresh
 * interval over. Closing stops the timer first, then tells onClose.
 */
#include "shell/SettingsPanelController.h"

#include "shell/SettingsPanelGeometry.h"

#include <cassert>

namespace velmora::shell {

SettingsPanelController::SettingsPanelController(ShellPanels& panels, base::Scheduler& scheduler,
                                                 base::WeakPtr<SettingsHost> host)
    : model_(std::move(host)), panels_(panels), panel_(panels.makeSettingsPanel(model_)),
      refreshTimer_(scheduler) {
    assert(panel_ != nullptr);
    panel_->setOnWillClose([weak = weakFactory_.weak()] {
        if (weak) {
            weak->windowWillClose();
        }
    });
}

void SettingsPanelController::show(bool aboveLauncher) {
    // No timer runs while the panel is closed and the first firing comes an interval later, so
    // without this the panel would open on old state.
    model_.refresh();
    if (!panel_->isVisible()) {
        panel_->setContentSize(
            SettingsPanelGeometry::width,
            SettingsPanelGeometry::contentHeight(panels_.mainScreenVisibleHeight()));
        panel_->center();
    }
    panel_->setLevel(aboveLauncher ? PanelLevel::aboveLauncher : PanelLevel::normal);
    panel_->bringToFront();
    refreshTimer_.start(refreshIntervalSeconds, [weak = weakFactory_.weak()] {
        if (weak) {
            weak->model_.refresh();
        }
    });
}

void SettingsPanelController::windowWillClose() {
    refreshTimer_.stop();
    if (const std::function<void()> handler = onClose) {
        handler(); // from a copy: it may replace onClose
    }
}

} // namespace velmora::shell
