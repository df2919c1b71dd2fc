#pragma once

#include "base/Executor.h"
#include "base/Task.h"
#include "base/WeakPtr.h"
#include "legacy/LegacyLayout.h"
#include "legacy/LegacyLayoutSummary.h"
#include "shell/LegacyLayoutRestoring.h"
#include "shell/LegacyRestoreHost.h"
#include "shell/LegacyRestorePromptController.h"
#include "shell/ShellPanels.h"

#include <memory>
#include <optional>
#include <utility>

namespace velmora::shell {

// The product shell's side of getting the earlier launcher's layout back: the prompt offered
// once on the first open (held back while the first-run panel is open), the settings panel's
// restore with its confirmation, the restorable layout that button offers, and the messages
// that report a restore. The product shell owns one for the run. Main thread.
class LegacyRestoreOffer {
public:
    // Over `runtime`, `host`, `panels` and the main executor, which all outlive the offer.
    LegacyRestoreOffer(LegacyLayoutRestoring& runtime, LegacyRestoreHost& host, ShellPanels& panels,
                       base::Executor& mainExecutor);
    LegacyRestoreOffer(const LegacyRestoreOffer&) = delete;
    LegacyRestoreOffer& operator=(const LegacyRestoreOffer&) = delete;

    // Queues the first open's probe; an available layout is offered by the prompt, or held
    // back while the first-run panel is open.
    void offerOnFirstOpen();
    // Opens the prompt for `summary` unless one is open, and records that it was shown.
    void showPrompt(const legacy::LegacyLayoutSummary& summary, legacy::LegacyLayout layout);
    // The first-run panel closed: a held-back offer is shown now.
    void showPendingPrompt();
    // The settings panel's button: asks for confirmation, then queues the restore of the
    // restorable layout; nothing without one.
    void restoreFromSettings();
    // Queues a probe that refreshes the restorable layout, as each opening of Settings does.
    void refreshRestorable();

    // Whether the settings panel may offer a restore.
    bool isRestoreAvailable() const { return restorable_.has_value(); }
    // Whether an offer waits for the first-run panel to close.
    bool hasPendingPrompt() const { return pending_.has_value(); }
    // The open prompt, or null.
    LegacyRestorePromptController* prompt() const { return prompt_.get(); }

    // The settings panel's confirmation before a restore.
    static Alert confirmationAlert();

private:
    using Weak = base::WeakPtr<LegacyRestoreOffer>;
    using Offer = std::pair<legacy::LegacyLayoutSummary, legacy::LegacyLayout>;

    static base::Task<void> offerOnFirstOpenNow(Weak self);
    static base::Task<void> restoreNow(Weak self, legacy::LegacyLayout layout);
    static base::Task<void> refreshRestorableNow(Weak self);
    void queueRestore(legacy::LegacyLayout layout);

    LegacyLayoutRestoring& runtime_;
    LegacyRestoreHost& host_;
    ShellPanels& panels_;
    base::Executor& mainExecutor_;
    std::unique_ptr<LegacyRestorePromptController> prompt_ = nullptr; // while it is open
    std::optional<Offer> pending_ = std::nullopt;
    std::optional<legacy::LegacyLayout> restorable_ = std::nullopt;
    base::WeakPtrFactory<LegacyRestoreOffer> weakFactory_{this};
};

} // namespace velmora::shell
