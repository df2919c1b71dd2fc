/*
 * Runs the takeover tap's life: apply() checks permission, builds a tap and starts it with two
 * callbacks, one passing events through handleEvent() to the arbiter, the other reporting that the
 * system turned the tap off. Every removal except the destructor's goes through stop(), which ends
 * the gesture in progress, records a readiness and sends an event line.
 */
#include "input/TakeoverController.h"

#include <cassert>

namespace velmora::input {

TakeoverController::TakeoverController(std::unique_ptr<TakeoverArbiter> arbiter,
                                       TapFactory makeTap, std::function<bool()> isTrusted)
    : arbiter_(std::move(arbiter)), makeTap_(std::move(makeTap)),
      isTrusted_(std::move(isTrusted)) {
    assert(arbiter_ != nullptr && makeTap_ && isTrusted_);
}

TakeoverController::~TakeoverController() {
    // Stops the tap directly instead of through stop(), so neither the arbiter's callbacks nor
    // onEvent run during destruction.
    if (tap_) {
        tap_->stop();
    }
}

void TakeoverController::apply(bool allowed) {
    if (!allowed) {
        stop("takeover not allowed");
        return;
    }
    if (!isTrusted_()) {
        stop("accessibility not granted");
        // Set after stop(), which would otherwise leave its own `unavailable` reason in the
        // readiness.
        readiness_ = InputReadiness::permissionRequired();
        return;
    }
    if (tap_) {
        return;
    }
    std::shared_ptr<TakeoverEventTapping> tap = makeTap_();
    // The callbacks hold only a weak reference: once the controller is gone, an event passes and a
    // disable notice is dropped.
    const base::WeakPtr<TakeoverController> self = weakFactory_.weak();
    const bool started = tap != nullptr && tap->start(
                                               [self](const TakeoverEvent& event) {
                                                   TakeoverController* controller = self.get();
                                                   return controller != nullptr
                                                              ? controller->handleEvent(event)
                                                              : TakeoverVerdict::pass;
                                               },
                                               [self](const std::string& reason) {
                                                   if (TakeoverController* controller = self.get()) {
                                                       controller->tapDisabled(reason);
                                                   }
                                               });
    if (!started) {
        readiness_ = InputReadiness::unavailable(std::string(creationFailedReason));
        send(std::string(creationFailedReason));
        return;
    }
    // Kept only after a successful start, so a non-null tap_ means installed; a failed one is
    // released on return and the next apply() tries again.
    tap_ = std::move(tap);
    readiness_ = InputReadiness::observing();
    send(std::string(createdMessage));
}

void TakeoverController::stop(const std::string& reason) {
    if (!tap_) {
        if (readiness_.kind() == InputReadiness::Kind::observing) {
            readiness_ = InputReadiness::unavailable(reason);
        }
        return;
    }
    // Ends the gesture while the tap is still installed: the verdict is forgotten and the pinch's
    // listener hears that no final step will come.
    arbiter_->clearCurrent();
    if (arbiter_->onOwnedPinch) {
        arbiter_->onOwnedPinch(std::nullopt);
    }
    // Cleared before the tap stops, so a nested stop() finds no tap and returns early.
    const std::shared_ptr<TakeoverEventTapping> tap = std::move(tap_);
    tap_ = nullptr;
    tap->stop();
    readiness_ = InputReadiness::unavailable(reason);
    send("takeover tap removed (" + reason + ")");
}

TakeoverVerdict TakeoverController::handleEvent(const TakeoverEvent& event) {
    // The tap may be removed by what follows; it stays alive until this handler returns.
    const std::shared_ptr<TakeoverEventTapping> keepAlive = tap_;
    try {
        if (!isTrusted_()) {
            stop("accessibility revoked");
            readiness_ = InputReadiness::permissionRequired();
            return TakeoverVerdict::pass;
        }
        return arbiter_->handle(event);
    } catch (...) {
        // The tap's caller is the system's input path: nothing may escape into it, and an
        // event whose decision failed goes on unchanged.
        return TakeoverVerdict::pass;
    }
}

void TakeoverController::tapDisabled(const std::string& reason) {
    send("takeover tap disabled by system (" + reason + "); rebuilding");
    // With reason "timeout" the removal line reads "takeover tap removed (disabled by system
    // (timeout))". The tap is gone before onNeedsRebuild runs, so an apply() made there can
    // install a new one.
    stop("disabled by system (" + reason + ")");
    if (onNeedsRebuild) {
        onNeedsRebuild();
    }
}

void TakeoverController::send(const std::string& message) {
    if (onEvent) {
        onEvent(message);
    }
}

} // namespace velmora::input
