/*
 * Starts probes and restores as coroutines on the main executor and turns their results into a
 * prompt, a button state or a message. Each coroutine tests its weak pointer again after its
 * await, because the offer may be gone by then. The first open leads from probe to prompt, or to
 * `pending_` first; the settings path keeps its find in `restorable_`; both end in queueRestore.
 */
#include "shell/LegacyRestoreOffer.h"

#include "base/Localized.h"
#include "shell/LocalizedFormat.h"

namespace velmora::shell {

LegacyRestoreOffer::LegacyRestoreOffer(LegacyLayoutRestoring& runtime, LegacyRestoreHost& host,
                                       ShellPanels& panels, base::Executor& mainExecutor)
    : runtime_(runtime), host_(host), panels_(panels), mainExecutor_(mainExecutor) {}

// "Restore" must stay first: restoreFromSettings goes ahead only on Alert::firstButton, so
// swapping the two would make "Cancel" start the restore.
Alert LegacyRestoreOffer::confirmationAlert() {
    return Alert{base::localized("Replace the Current Layout?"),
                 base::localized("The current layout will be replaced by the old Launchpad "
                                 "layout. A copy of the current layout is kept."),
                 {base::localized("Restore"), base::localized("Cancel")}};
}

void LegacyRestoreOffer::offerOnFirstOpen() {
    base::startTask(mainExecutor_, offerOnFirstOpenNow(weakFactory_.weak()));
}

// Static, with the weak pointer kept in the coroutine's frame; a member coroutine would hold a
// bare `this` that could dangle across the await.
base::Task<void> LegacyRestoreOffer::offerOnFirstOpenNow(Weak self) {
    if (!self) {
        co_return;
    }
    std::optional<legacy::LegacyLayoutProbe> probe;
    try {
        probe = co_await self->runtime_.probeLegacyLayoutOnFirstOpen();
    } catch (...) {
        co_return; // a probe that fails offers nothing
    }
    if (!self || !probe || !probe->isAvailable()) {
        co_return;
    }
    // Asked after the probe because the panel may open or close while it runs. A held offer is not
    // yet recorded as shown; showPrompt does that.
    if (self->host_.isOnboardingOpen()) {
        self->pending_ = Offer{probe->summary(), probe->layout()};
        co_return;
    }
    self->showPrompt(probe->summary(), probe->layout());
}

void LegacyRestoreOffer::showPrompt(const legacy::LegacyLayoutSummary& summary,
                                    legacy::LegacyLayout layout) {
    if (prompt_) {
        return;
    }
    // The layout travels inside the restore callback rather than in a member, so it is still there
    // after closing has reset `prompt_`.
    const Weak weak = weakFactory_.weak();
    prompt_ = std::make_unique<LegacyRestorePromptController>(panels_, summary,
                                                              [weak, layout = std::move(layout)] {
                                                                  if (weak) {
                                                                      weak->queueRestore(layout);
                                                                  }
                                                              });
    prompt_->onClose = [weak] {
        if (weak) {
            // Destroys the controller during its own close notice, which is why the controller
            // runs this handler from a copy.
            weak->prompt_.reset();
        }
    };
    prompt_->show();
    // Recorded on showing, not on an answer, so a declined prompt counts as shown too.
    host_.changePreferences(settingField(preferenceFields::legacyRestorePromptShown, true));
    host_.logLegacy("first open prompt shown");
}

void LegacyRestoreOffer::showPendingPrompt() {
    if (!pending_) {
        return;
    }
    Offer offer = std::move(*pending_);
    // Emptied before the prompt opens, so a second call finds nothing to show.
    pending_.reset();
    showPrompt(offer.first, std::move(offer.second));
}

void LegacyRestoreOffer::restoreFromSettings() {
    if (!restorable_) {
        return;
    }
    // Copied before the alert, so the layout restored is the one on offer when the button was
    // pressed, whatever happens to `restorable_` meanwhile.
    legacy::LegacyLayout layout = *restorable_;
    if (panels_.runAlert(confirmationAlert()) != Alert::firstButton) {
        return;
    }
    queueRestore(std::move(layout));
}

void LegacyRestoreOffer::queueRestore(legacy::LegacyLayout layout) {
    base::startTask(mainExecutor_, restoreNow(weakFactory_.weak(), std::move(layout)));
}

base::Task<void> LegacyRestoreOffer::restoreNow(Weak self, legacy::LegacyLayout layout) {
    if (!self) {
        co_return;
    }
    // Carries the error out of the try block, since the offer must be found alive before anything
    // can be reported through its host.
    std::optional<core::LauncherError> failure;
    try {
        co_await self->runtime_.restoreLegacyLayout(std::move(layout));
    } catch (const core::LauncherError& error) {
        failure = error;
    } catch (...) {
        failure = core::LauncherError::storageFailure("the layout could not be saved");
    }
    if (!self) {
        co_return;
    }
    if (!failure) {
        self->host_.showMessage(base::localized("The old Launchpad layout is restored."));
        co_return;
    }
    self->host_.noteFailure(*failure);
    self->host_.showMessage(
        localizedFormat("Could not restore the old layout: %@", {failure->localizedMessage()}));
}

void LegacyRestoreOffer::refreshRestorable() {
    base::startTask(mainExecutor_, refreshRestorableNow(weakFactory_.weak()));
}

base::Task<void> LegacyRestoreOffer::refreshRestorableNow(Weak self) {
    if (!self) {
        co_return;
    }
    std::optional<legacy::LegacyLayoutProbe> probe;
    try {
        const std::string trigger = "settings";
        probe = co_await self->runtime_.probeLegacyLayout(trigger);
    } catch (...) {
        probe.reset(); // a probe that fails finds nothing
    }
    if (!self) {
        co_return;
    }
    if (!probe || !probe->isAvailable()) {
        // Only the change from a layout to none refreshes the panels; repeated empty probes leave
        // them alone.
        if (self->restorable_) {
            self->restorable_.reset();
            self->host_.refresh();
        }
        co_return;
    }
    // An empty `restorable_` never equals a layout, so a first find passes on to the assignment,
    // while the same layout found again causes no refresh.
    if (self->restorable_ == probe->layout()) {
        co_return;
    }
    self->restorable_ = probe->layout();
    self->host_.refresh();
}

} // namespace velmora::shell
