#pragma once

#include "base/WeakPtr.h"
#include "legacy/LegacyLayoutSummary.h"
#include "shell/PanelWindow.h"
#include "shell/ShellPanels.h"

#include <functional>
#include <memory>
#include <string>

namespace velmora::shell {

// The prompt that offers, once, to restore the earlier launcher's layout: Restore or Don't
// Restore. Either button closes it; closing it otherwise is a decline. At most one is open; the
// product shell drops it when it closes. Main thread.
class LegacyRestorePromptController {
public:
    // The hidden prompt telling `summary`, made by `panels`; its Restore button closes the
    // prompt and then runs `restore`.
    LegacyRestorePromptController(ShellPanels& panels, const legacy::LegacyLayoutSummary& summary,
                                  std::function<void()> restore);
    LegacyRestorePromptController(const LegacyRestorePromptController&) = delete;
    LegacyRestorePromptController& operator=(const LegacyRestorePromptController&) = delete;

    PanelWindow& panel() { return *panel_; }
    // Centres the prompt, brings it to the front and makes it key.
    void show();

    // Called when the prompt closes for any reason (before the Restore callback when that was
    // the answer). It may destroy the controller.
    std::function<void()> onClose = nullptr;

    // The prompt's line about the layout: "Pages: 3 · Folders: 2".
    static std::string summaryLine(const legacy::LegacyLayoutSummary& summary);

private:
    void restoreChosen();

    std::function<void()> restore_;
    std::unique_ptr<PanelWindow> panel_; // owned
    base::WeakPtrFactory<LegacyRestorePromptController> weakFactory_{this};
};

} // namespace velmora::shell
