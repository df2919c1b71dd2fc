/*
 * Runs a small state machine fed by a repeating pointer sample, activation reports and desktop
 * changes. Sampling flips the exposing state on entering and leaving the band, and entering may
 * hand activation to the origin and note which activation to expect. An activation report is
 * matched against that expectation; one that would dismiss the launcher may first be held briefly,
 * until a desktop change or a timer resolves it. Resignation reads the same flags to decide
 * whether the launcher stays. Activations count only between start and stop.
 */
#include "presentation/window/MenuBarInteraction.h"

#include <utility>

namespace velmora::presentation {
namespace {

constexpr double kSampleInterval = 0.1;
constexpr double kSettleWindow = 1.5;   // seconds after start in which a desktop echo may come
constexpr double kEchoAllowance = 0.15; // how close a desktop change and its echo lie
constexpr int kPopUpMenuLayer = 101;

std::int64_t pidField(const std::optional<MenuBarInteraction::PID>& pid) {
    return pid ? static_cast<std::int64_t>(*pid) : -1;
}

// Empties the slot before calling, so a second call, or one made from inside the cancel itself,
// finds null and does nothing.
void callAndDrop(MenuBarInteraction::Cancel& cancel) {
    if (auto taken = std::exchange(cancel, nullptr)) {
        taken();
    }
}

} // namespace

MenuBarInteraction::MenuBarInteraction(Environment environment)
    : environment_(std::move(environment)) {}

MenuBarInteraction::~MenuBarInteraction() {
    stop();
}

void MenuBarInteraction::start(base::Rect band, base::Rect screen) {
    // Restarting clears the previous run's timer and flags first, so two timers never sample at
    // once. The time of the last desktop change survives, so a change just before the start can
    // still explain an early activation.
    stop();
    startedAt_ = environment_.spaceSettle ? std::optional<double>(environment_.spaceSettle->now())
                                          : std::nullopt;
    band_ = band;
    screen_ = screen;
    isSampling_ = true;
    cancelSampling_ = environment_.schedule(
        [weak = weakFactory_.weak()] {
            if (MenuBarInteraction* self = weak.get()) {
                self->sample();
            }
        },
        kSampleInterval);
    // The first timer tick may be a whole interval away; sampling now exposes the menu at once
    // when the pointer is already in the band.
    sample();
}

void MenuBarInteraction::stop() {
    // A held dismissal is dropped here, neither reported nor carried out.
    callAndDrop(cancelPending_);
    pendingReceipt_.reset();
    pendingAt_.reset();
    startedAt_.reset();
    callAndDrop(cancelSampling_);
    isSampling_ = false;
    exposingMenu_ = false;
    expectedMenuYield_ = false;
    receiptConfirmed_ = false;
    expectedActivation_.reset();
}

bool MenuBarInteraction::inBand(base::Point point) const {
    // Without a menu bar or a top panel the band is empty, and the screen's top edge is not
    // a way into it.
    return !band_.isEmpty() && band_.minX() <= point.x && point.x <= band_.maxX() &&
           band_.minY() <= point.y && point.y <= band_.maxY();
}

void MenuBarInteraction::sample() {
    if (!isSampling_) {
        return;
    }
    const bool pointerInBand = inBand(environment_.pointer());
    const std::optional<PID> front = environment_.frontPID();
    const std::optional<PID> origin = environment_.originPID();

    // Checked before the pointer test because an open menu hangs below the band: once the pointer
    // moves down into it, the branch below would put the cover back instead of dismissing.
    if (exposingMenu_ && environment_.originValid() && front == origin) {
        for (const Popup& popup : environment_.popups()) {
            if (popup.ownerPID == origin && popup.layer >= kPopUpMenuLayer &&
                popup.frame.intersects(screen_)) {
                environment_.dismiss(); // the user opened one of the origin's menus
                return;
            }
        }
    }

    if (!pointerInBand) {
        if (!exposingMenu_) {
            return;
        }
        exposingMenu_ = false;
        expectedMenuYield_ = false;
        receiptConfirmed_ = false;
        expectedActivation_.reset();
        environment_.setCoverVisible(true);
        // With a third application in front the key window is left alone; only the cover returns.
        if (environment_.originValid() && (front == environment_.ownPID || front == origin)) {
            environment_.restoreKeyIfNeeded();
        }
        return;
    }

    if (exposingMenu_) {
        return;
    }
    exposingMenu_ = true;
    expectedMenuYield_ = false;
    receiptConfirmed_ = false;
    expectedActivation_.reset();
    environment_.setCoverVisible(false);
    // With a third application in front the cover still hides, but activation is not handed over
    // and no activation is expected.
    if (environment_.originValid() && origin && front &&
        (*front == environment_.ownPID || *front == *origin)) {
        // Set before the request, so an activation reported during the call already matches; a
        // refusal takes both back.
        expectedActivation_ = origin;
        expectedMenuYield_ = true;
        const bool accepted = environment_.yieldOrigin();
        if (!accepted) {
            expectedActivation_.reset();
            expectedMenuYield_ = false;
        }
        report(MenuDecisionRecord{"menu.yield",
                                  {{"decisionFrontPID", pidField(front)},
                                   {"originPID", pidField(origin)},
                                   {"accepted", accepted}}});
    }
}

void MenuBarInteraction::activated(PID pid) {
    // Copied now because consuming the activation clears the expectation, and the record must show
    // what it was.
    const std::optional<PID> expectedBefore = expectedActivation_;
    std::string decision;
    if (!isSampling_ || pid == environment_.ownPID) {
        decision = "ignored";
    } else if (exposingMenu_ && expectedActivation_ == pid) {
        decision = "consumed";
        // One expectation covers one activation: a second report of the same application goes down
        // the dismissing path.
        expectedActivation_.reset();
        receiptConfirmed_ = true;
    } else {
        decision = "dismissed";
    }
    MenuDecisionRecord record{"menu.receipt",
                              {{"payloadPID", static_cast<std::int64_t>(pid)},
                               {"expectedPIDBefore", pidField(expectedBefore)},
                               {"exposingMenu", exposingMenu_},
                               {"decisionFrontPID", pidField(environment_.frontPID())},
                               {"decision", decision}}};
    if (decision == "dismissed" && holdDismissal(record)) {
        return;
    }
    report(record);
    carryOut(record);
}

bool MenuBarInteraction::holdDismissal(MenuDecisionRecord& record) {
    if (!environment_.spaceSettle || !startedAt_) {
        return false;
    }
    const double now = environment_.spaceSettle->now();
    // With a start at 10.0, an activation at 11.4 may still be held, while one at 11.6 is
    // dismissed at once.
    if (now - *startedAt_ > kSettleWindow) {
        return false;
    }
    // Here the desktop change came first: a change at 10.50 and an activation at 10.60 lie 0.10
    // apart, so the activation is settled without waiting.
    if (lastSpaceChange_ && now - *lastSpaceChange_ <= kEchoAllowance) {
        record.set("decision", std::string("spaceSettled"));
        return false;
    }
    if (pendingReceipt_) {
        // The hold time stays that of the first receipt, so repeated activations can't postpone
        // the outcome.
        pendingReceipt_ = std::move(record); // the newest replaces it; its timer still runs
        return true;
    }
    pendingReceipt_ = std::move(record);
    pendingAt_ = now;
    cancelPending_ = environment_.spaceSettle->after(
        [weak = weakFactory_.weak()] {
            if (MenuBarInteraction* self = weak.get()) {
                self->resolvePending("dismissed");
            }
        },
        kEchoAllowance);
    return true;
}

void MenuBarInteraction::activeSpaceChanged() {
    if (!environment_.spaceSettle) {
        return;
    }
    const double now = environment_.spaceSettle->now();
    lastSpaceChange_ = now;
    if (pendingReceipt_ && pendingAt_) {
        const double heldAt = *pendingAt_;
        callAndDrop(cancelPending_);
        // Judged by the clock, since the timer may run late: for a receipt held at 2.00, a change
        // at 2.12 settles it, but one at 2.20 dismisses.
        resolvePending(now <= heldAt + kEchoAllowance ? "spaceSettled" : "dismissed");
    }
}

void MenuBarInteraction::resolvePending(const std::string& decision) {
    if (!pendingReceipt_) {
        return;
    }
    // The record is moved out and the pending state cleared before the callbacks run, so one that
    // leads back into stop finds nothing left to cancel.
    MenuDecisionRecord record = std::move(*pendingReceipt_);
    pendingReceipt_.reset();
    pendingAt_.reset();
    cancelPending_ = nullptr; // it fired, or was cancelled by the caller
    record.set("decision", decision);
    report(record);
    carryOut(record);
}

// Only two decisions act; "consumed" and "ignored" are reported and change nothing else.
void MenuBarInteraction::carryOut(const MenuDecisionRecord& record) {
    const auto* decision = std::get_if<std::string>(record.field("decision"));
    if (decision == nullptr) {
        return;
    }
    if (*decision == "dismissed") {
        environment_.dismiss();
    } else if (*decision == "spaceSettled") {
        environment_.restoreKeyIfNeeded();
    }
}

bool MenuBarInteraction::shouldDismissOnResign() {
    // Read and cleared before any test, so a confirmation never carries over to a later
    // resignation, whatever the answer.
    const bool confirmed = std::exchange(receiptConfirmed_, false);
    const std::optional<PID> front = environment_.frontPID();
    const std::optional<PID> origin = environment_.originPID();
    bool exempt = false;
    if (isSampling_ && exposingMenu_ && expectedMenuYield_ && environment_.originValid()) {
        if (front && origin && *front == *origin) {
            exempt = true;
        } else if (confirmed && front) {
            // This application may still read as the front one while it resigns; that is exempt
            // only when the origin's activation was already consumed.
            exempt = *front == environment_.ownPID;
        }
    }
    report(MenuDecisionRecord{"menu.resign",
                              {{"decisionFrontPID", pidField(front)},
                               {"originPID", pidField(origin)},
                               {"exposingMenu", exposingMenu_},
                               {"expectedMenuYield", expectedMenuYield_},
                               {"receiptConfirmedBefore", confirmed},
                               {"exempt", exempt}}});
    return !exempt;
}

void MenuBarInteraction::report(const MenuDecisionRecord& record) const {
    if (environment_.recordDecision) {
        environment_.recordDecision(record);
    }
}

} // namespace velmora::presentation
