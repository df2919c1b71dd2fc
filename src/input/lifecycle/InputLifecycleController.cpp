/*
 * Turns session events into calls on the display, the gesture supervisor and the takeover. Events
 * that raise an obstacle hide the launcher, stop input or do both; those that clear one go through
 * applyCurrentPreferences(), which checks every obstacle again before it starts anything. A lost
 * screen instead schedules a delayed retry, guarded by a generation number.
 */
#include "input/lifecycle/InputLifecycleController.h"

namespace velmora::input {

using presentation::DismissReason;

InputLifecycleController::InputLifecycleController(InputSupervisor& supervisor,
                                                   presentation::DisplayCoordinator& display,
                                                   const LauncherConflictMonitor& conflictMonitor,
                                                   base::Scheduler& scheduler)
    : supervisor_(supervisor), display_(display), conflictMonitor_(conflictMonitor),
      scheduler_(scheduler), conflictReason_(conflictMonitor.launcher().runningReason()) {}

InputLifecycleController::~InputLifecycleController() {
    cancelPendingRestart();
}

void InputLifecycleController::handle(const Event& event) {
    if (onEvent) {
        onEvent(event);
    }
    // Handled before the generation is raised, so losing the active state does not invalidate a
    // pending restart.
    if (event.kind == Event::Kind::resignedActive) {
        if (shouldDismissOnResignActive()) {
            hide(DismissReason::background);
        }
        return;
    }
    // Outdates a restart scheduled earlier: if a lost screen made this 5 and a lock then makes it
    // 6, the delayed work compares 5 with 6 and does nothing.
    const std::uint64_t generation = ++restartGeneration_;
    switch (event.kind) {
    case Event::Kind::willSleep:
        isAsleep_ = true;
        hide(DismissReason::suspend);
        stopInput("asleep");
        break;
    case Event::Kind::screenLocked:
        isLocked_ = true;
        hide(DismissReason::suspend);
        stopInput("screen locked");
        break;
    case Event::Kind::didWake:
        isAsleep_ = false;
        // Waking does not imply unlocked: if isLocked_ is still set, this stops input again with
        // the reason "screen locked".
        applyCurrentPreferences();
        if (onDidWake) {
            onDidWake();
        }
        break;
    case Event::Kind::screenUnlocked:
        isLocked_ = false;
        applyCurrentPreferences();
        break;
    case Event::Kind::conflictResolved:
        applyCurrentPreferences();
        break;
    case Event::Kind::conflictBegan:
        stopInput(conflictReason_);
        break;
    case Event::Kind::presentedScreenLost:
        hide(DismissReason::screenLost);
        stopInput("presented screen lost");
        pendingRestart_.cancel();
        pendingRestart_ = scheduler_.schedule(
            screenLossRestartDelay, [weak = weakFactory_.weak(), generation] {
                InputLifecycleController* self = weak.get();
                if (self != nullptr && self->restartGeneration_ == generation) {
                    self->applyCurrentPreferences();
                }
            });
        break;
    // Already returned above; the case keeps the switch complete.
    case Event::Kind::resignedActive:
        break;
    }
}

void InputLifecycleController::applyCurrentPreferences() {
    // The first obstacle found gives the takeover its reason, so sleep comes before lock and lock
    // before a conflict.
    if (isAsleep_) {
        stopInput("asleep");
        return;
    }
    if (isLocked_) {
        stopInput("screen locked");
        return;
    }
    if (conflictMonitor_.isConflicting()) {
        stopInput(conflictReason_);
        return;
    }
    if (accessibilityTrusted()) {
        supervisor_.apply(preferences());
    } else {
        supervisor_.stop();
    }
    // Reached without trust too: the takeover makes its own permission check and, when wanted,
    // records that permission is required.
    if (takeover != nullptr) {
        takeover->apply(takeoverWanted());
    }
}

void InputLifecycleController::cancelPendingRestart() {
    pendingRestart_.cancel();
}

void InputLifecycleController::stopInput(const std::string& takeoverReason) {
    supervisor_.stop();
    if (takeover != nullptr) {
        takeover->stop(takeoverReason);
    }
}

void InputLifecycleController::hide(DismissReason reason) {
    display_.dismiss(reason);
}

} // namespace velmora::input
