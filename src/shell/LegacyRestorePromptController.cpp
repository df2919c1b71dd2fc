/*
 * Joins a panel window to its owner's callbacks through weak pointers, so a late call finds no
 * controller instead of a destroyed one. `onClose` hangs on the panel's close notice rather than
 * on the buttons, which merely close the panel, so both answers share one route.
 */
#include "shell/LegacyRestorePromptController.h"

#include "base/NumberFormat.h"
#include "shell/LocalizedFormat.h"

#include <cassert>

namespace velmora::shell {

LegacyRestorePromptController::LegacyRestorePromptController(
    ShellPanels& panels, const legacy::LegacyLayoutSummary& summary, std::function<void()> restore)
    : restore_(std::move(restore)) {
    const auto weak = weakFactory_.weak();
    panel_ = panels.makeLegacyRestorePrompt(
        summary,
        [weak] {
            if (weak) {
                weak->restoreChosen();
            }
        },
        [weak] {
            if (weak) {
                // `panel_` is read at the press; it is not yet set while these callbacks are being
                // made.
                weak->panel_->close();
            }
        });
    assert(panel_ != nullptr);
    panel_->setOnWillClose([weak] {
        // The handler may destroy this controller, and with it the handler: it runs from a copy.
        if (const std::function<void()> handler = weak ? weak->onClose : nullptr) {
            handler();
        }
    });
}

void LegacyRestorePromptController::show() {
    panel_->center();
    panel_->bringToFront();
}

void LegacyRestorePromptController::restoreChosen() {
    // Closing may destroy this controller, so the callback is taken first.
    const std::function<void()> restore = restore_;
    // No member may be touched from here on, only the local copy.
    panel_->close();
    if (restore) {
        restore();
    }
}

// The views passed on refer to temporary strings, which live until the whole call has finished.
std::string LegacyRestorePromptController::summaryLine(const legacy::LegacyLayoutSummary& summary) {
    return localizedFormat("Pages: %lld \u00b7 Folders: %lld",
                           {base::numberFormat::decimal(summary.pageCount),
                            base::numberFormat::decimal(summary.folderCount)});
}

} // namespace velmora::shell
