/*
 * Decides whether a system gesture or key event passes on, is swallowed or goes to the app. A
 * pinch is judged at its began event, and current_ holds that verdict for the events that follow
 * until an ended or cancelled one clears it. Swipes are reported and passed, while keys are judged
 * singly from fresh state. When the system keeps a gesture, the product's own recognition is told
 * to stand down, except for a swipe while the launcher is shown.
 */
#include "input/TakeoverArbiter.h"

#include "input/LaunchpadKeyMatcher.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace velmora::input {
namespace {

bool has(std::uint64_t phase, std::uint64_t bit) {
    return (phase & bit) != 0;
}

// Input counts as the product's to take only while its pinch entry is on and nothing stands in
// the way.
bool pinchTakeoverAllowed(const TakeoverState& state) {
    return state.entries.pinch && !state.screenLocked && !state.conflictingLauncherRunning;
}

} // namespace

TakeoverArbiter::TakeoverArbiter(std::function<TakeoverState()> state,
                                 std::shared_ptr<SystemExposeContextProbing> context,
                                 const base::UptimeClock& uptime)
    : state_(std::move(state)), context_(std::move(context)), uptime_(uptime) {
    assert(state_ && context_ != nullptr);
}

TakeoverVerdict TakeoverArbiter::handle(const TakeoverEvent& event) {
    if (const auto* gesture = std::get_if<DockGestureFields>(&event)) {
        return handleGesture(*gesture);
    }
    return handleKey(std::get<KeyFields>(event));
}

bool TakeoverArbiter::isPinchFamily(const DockGestureFields& fields) {
    return std::find(pinchFamilyMomentumPhases.begin(), pinchFamilyMomentumPhases.end(),
                     fields.momentumPhaseRaw) != pinchFamilyMomentumPhases.end();
}

TakeoverVerdict TakeoverArbiter::handleGesture(const DockGestureFields& fields) {
    if (!isPinchFamily(fields)) {
        if (has(fields.phaseRaw, DockGestureFields::beganBit)) {
            decideSwipeBegan(fields);
        }
        return TakeoverVerdict::pass;
    }
    if (has(fields.phaseRaw, DockGestureFields::beganBit)) {
        const Decision decision = decidePinch(fields, state_());
        current_ = decision.verdict;
        if (onDecision) {
            onDecision(decision);
        }
        if (decision.verdict == TakeoverVerdict::pass && onSuppressOwnGesture) {
            onSuppressOwnGesture();
        }
    }
    // Without a verdict in current_, as when no began event came first, the event passes.
    TakeoverVerdict answer = TakeoverVerdict::pass;
    if (current_ == TakeoverVerdict::swallow) {
        if (onOwnedPinch) {
            onOwnedPinch(fields);
        }
        answer = TakeoverVerdict::swallow;
    } else if (current_ == TakeoverVerdict::deliverToApp) {
        answer = TakeoverVerdict::deliverToApp;
    }
    // Cleared after the answer is chosen, so the closing event still gets the pinch's verdict.
    if (has(fields.phaseRaw, DockGestureFields::endedBit) ||
        has(fields.phaseRaw, DockGestureFields::cancelledBit)) {
        current_.reset();
    }
    return answer;
}

TakeoverArbiter::Decision TakeoverArbiter::decidePinch(const DockGestureFields& fields,
                                                       const TakeoverState& state) {
    if (!std::isfinite(fields.progress)) {
        return {TakeoverVerdict::pass, "non-finite progress"};
    }
    if (!pinchTakeoverAllowed(state)) {
        return {TakeoverVerdict::pass, "takeover not allowed"};
    }
    // A shown launcher takes pinches in both directions, and testing this first spares the wait
    // for the probe.
    if (state.presentation > shownThreshold) {
        return {TakeoverVerdict::swallow, "launcher shown"};
    }
    const double probeStart = uptime_.now();
    // The deadline is an absolute uptime, the start plus the budget. A late probe answers
    // `unknown`, which is not `normal` either, so the pinch passes.
    const SystemExposeContext context = context_->classify(probeStart + probeBudget);
    const double elapsed = uptime_.now() - probeStart;
    if (context != SystemExposeContext::normal) {
        return {TakeoverVerdict::pass, "system context", context, elapsed};
    }
    // Progress 0.2 with the low sign bit set stays 0.2 and is swallowed; without it, it becomes
    // -0.2 and passes. Zero counts as a pinch.
    const double signedProgress = (fields.signBit & 1) == 1 ? fields.progress : -fields.progress;
    if (signedProgress >= 0) {
        return {TakeoverVerdict::swallow, "pinch while hidden", context, elapsed};
    }
    return {TakeoverVerdict::pass, "spread while hidden (Show Desktop)", context, elapsed};
}

// Leaves current_ alone, so a swipe arriving during a pinch does not change that pinch's verdict.
void TakeoverArbiter::decideSwipeBegan(const DockGestureFields& fields) {
    const TakeoverState state = state_();
    const bool shown = state.presentation > shownThreshold;
    std::string reason = "system swipe momentum=" + std::to_string(fields.momentumPhaseRaw);
    if (shown) {
        reason += " while shown (product keeps its session)";
    }
    if (onDecision) {
        onDecision({TakeoverVerdict::pass, std::move(reason)});
    }
    if (!shown && onSuppressOwnGesture) {
        onSuppressOwnGesture();
    }
}

TakeoverVerdict TakeoverArbiter::handleKey(const KeyFields& key) {
    const TakeoverState state = state_();
    // Tested before the entry and lock checks, so a shortcut being recorded receives the key even
    // with the launchpad key entry off.
    if (state.recordingShortcut) {
        return TakeoverVerdict::deliverToApp;
    }
    if (!state.entries.launchpadKey || state.screenLocked || state.conflictingLauncherRunning) {
        return TakeoverVerdict::pass;
    }
    if ((key.flags & LaunchpadKeyMatcher::passingModifierMask) != 0) {
        return TakeoverVerdict::pass;
    }
    if (!LaunchpadKeyMatcher::matches(key)) {
        return TakeoverVerdict::pass;
    }
    // Repeats skip the callback but are still swallowed, so holding the key acts once and the
    // system sees none of it.
    if (!key.isAutorepeat && onLaunchpadKey) {
        onLaunchpadKey();
    }
    return TakeoverVerdict::swallow;
}

} // namespace velmora::input
