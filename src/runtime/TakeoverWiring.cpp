// The runtime's wiring of the takeover: the state its arbiter decides on, where its decisions
// and owned pinches go, what the launcher key does and how rebuilds of its tap are coalesced.
#include "runtime/InputWiring.h"

#include "base/NumberFormat.h"
#include "input/NullSystemExposeContextProbe.h"
#include "runtime/AppRuntime.h"
#include "runtime/RuntimePlatform.h"

#include <cmath>

namespace velmora::runtime {

// Builds one log line per decision. A missing context is written as "-", while the probe time is
// left out altogether when there is none. The duration is scaled by 1000, so 0.0125 is logged as
// 12.5.
std::string InputWiring::takeoverDecisionLine(const input::TakeoverArbiter::Decision& decision) {
    std::string line = "takeover " + std::string(input::toString(decision.verdict)) +
                       " reason=" + decision.reason + " context=" +
                       (decision.context ? std::string(input::toString(*decision.context)) : "-");
    if (decision.probeDuration) {
        line += " probeMs=" + base::numberFormat::fixed(*decision.probeDuration * 1000, 1);
    }
    return line;
}

// The arbiter calls this through the callback set in wireTakeover(), so each answer reflects the
// preferences, lock and conflict state at that moment.
input::TakeoverState InputWiring::takeoverState() const {
    input::TakeoverState state;
    const double progress = runtime_.display().state().progress();
    // NaN, infinity and negative progress all become 0, so the arbiter gets a finite, non-negative
    // number: 0.4 stays 0.4 and -0.02 becomes 0.
    state.presentation = std::isfinite(progress) && progress > 0 ? progress : 0;
    const coordinator::AppServices* services = runtime_.services();
    // Until the services exist all four entry switches count as off.
    state.entries = services != nullptr ? services->effectivePreferences().entries
                                        : core::EntrySwitches{false, false, false, false};
    state.screenLocked = lifecycle_ && lifecycle_->isLocked();
    state.conflictingLauncherRunning = conflictMonitor_ && conflictMonitor_->isConflicting();
    state.recordingShortcut =
        platform_.input.recordingShortcut && platform_.input.recordingShortcut();
    return state;
}

// Needs lifecycle_ and accessibility_ to be set already, since both are used without a test. The
// arbiter's callbacks are attached before it is moved into the controller, because the local
// pointer is empty afterwards. Callbacks that reach into this object hold it weakly and fall back
// to doing nothing, or to a default answer, once it is gone.
void InputWiring::wireTakeover() {
    const base::WeakPtr<InputWiring> self = weakFactory_.weak();
    std::shared_ptr<input::SystemExposeContextProbing> probe =
        platform_.input.exposeProbe ? platform_.input.exposeProbe
                                    : std::make_shared<input::NullSystemExposeContextProbe>();
    auto arbiter = std::make_unique<input::TakeoverArbiter>(
        [self] { return self ? self->takeoverState() : input::TakeoverState{}; },
        std::move(probe), *platform_.uptimeClock);
    arbiter->onSuppressOwnGesture = [self] {
        if (self && self->adapter_ != nullptr) {
            self->adapter_->suppressOwnGesture();
        }
    };
    arbiter->onLaunchpadKey = [self] {
        if (self) {
            // Not inside the tap's handler: the toggle runs once the verdict is given.
            self->platform_.mainExecutor->post([self] {
                // Tested again because the wiring may be destroyed between the posting and the
                // run.
                if (self) {
                    self->runtime_.rearmInputAndToggle();
                }
            });
        }
    };
    arbiter->onDecision = [self](const input::TakeoverArbiter::Decision& decision) {
        if (self) {
            self->logInput(takeoverDecisionLine(decision));
        }
    };
    // A pinch may come without fields. It is still passed on, with 0 as its timestamp.
    arbiter->onOwnedPinch = [self](const std::optional<input::DockGestureFields>& fields) {
        if (self && self->adapter_ != nullptr) {
            self->adapter_->acceptOwnedPinch(fields, fields ? fields->timestamp : 0);
        }
    };
    const auto makeTap = platform_.input.makeTakeoverTap;
    takeover_ = std::make_unique<input::TakeoverController>(
        std::move(arbiter),
        [makeTap]() -> std::unique_ptr<input::TakeoverEventTapping> {
            // Without a factory the controller is handed a null tap.
            return makeTap ? makeTap() : nullptr;
        },
        [accessibility = accessibility_] { return accessibility->isGranted(); });
    takeover_->onEvent = [self](const std::string& message) {
        if (self) {
            self->logInput(message);
        }
    };
    takeover_->onNeedsRebuild = [self] {
        if (self) {
            self->requestTakeoverRebuild();
        }
    };
    // The lifecycle gets a plain pointer while takeover_ keeps the ownership, so replacing
    // takeover_ means setting this again.
    lifecycle_->takeover = takeover_.get();
    lifecycle_->accessibilityTrusted = [accessibility = accessibility_] {
        return accessibility->isGranted();
    };
    startAccessibilityWatch();
    lifecycle_->takeoverWanted = [self] {
        const coordinator::AppServices* services = self ? self->runtime_.services() : nullptr;
        if (services == nullptr) {
            return false;
        }
        const core::EntrySwitches& entries = services->effectivePreferences().entries;
        // Only pinch and the Launchpad key ask for the takeover. With just the hotkey or the hot
        // corner switched on, the answer is false.
        return entries.pinch || entries.launchpadKey;
    };
}

void InputWiring::requestTakeoverRebuild() {
    // The first request starts the delay and later ones are dropped without extending it, so a
    // burst of five requests leads to one rebuild. After the stop nothing is scheduled.
    if (takeoverRebuildPending_ || isStopped_) {
        return;
    }
    takeoverRebuildPending_ = true;
    const base::WeakPtr<InputWiring> self = weakFactory_.weak();
    takeoverRebuild_ = platform_.mainScheduler->schedule(takeoverRebuildDelay, [self] {
        if (!self) {
            return;
        }
        // Cleared before the preferences are applied, so that a rebuild requested during that call
        // is scheduled and not swallowed as a duplicate.
        self->takeoverRebuildPending_ = false;
        if (self->lifecycle_) {
            self->lifecycle_->applyCurrentPreferences();
        }
    });
}

} // namespace velmora::runtime
