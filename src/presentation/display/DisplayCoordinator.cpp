/*
 * Keeps one display state and moves it by pinch samples, toggles, dismissals and display ticks. A
 * pinch drives the progress directly; its end or cancellation starts a settle, which tick()
 * carries on until arrive() makes the state visible or hidden. Changes go through setState(),
 * which stores the new state before telling the callbacks, so a handler may call back in. The
 * reason of an animated dismissal waits in pendingHideReason_ until the settle arrives; a toggle
 * or a new pinch drops it.
 */
#include "presentation/display/DisplayCoordinator.h"

#include <cmath>
#include <utility>

namespace velmora::presentation {
namespace {

constexpr double kTrackWindow = 0.08;       // seconds of samples the release speed looks at
constexpr double kMinimumSlopeSpan = 0.016; // shorter tracks fall back to the sample's speed
constexpr double kReleaseLookAhead = 0.15;  // seconds the release speed is projected forward
constexpr double kSnapDistance = 1e-5;
constexpr double kSpringStep = 1.0 / 120.0;
constexpr double kStepAllowance = 0.001; // a tick a hair short of a whole step still takes it
// A longer tick jumps to the target, which also bounds the spring loop to about 60 steps.
constexpr double kLongestSteppedTick = 0.5;

double targetOf(bool targetVisible) {
    return targetVisible ? 1.0 : 0.0;
}

} // namespace

DisplayCoordinator::DisplayCoordinator(ReduceMotion reduceMotion, bool animatesOrdinaryTransitions)
    : reduceMotion_(std::move(reduceMotion)),
      animatesOrdinaryTransitions_(animatesOrdinaryTransitions) {}

void DisplayCoordinator::handleBegan(const input::GestureSample& sample) {
    if (!std::isfinite(sample.progressDelta) || !std::isfinite(sample.timestamp)) {
        return;
    }
    if (state_.tracking()) {
        return; // a session already owns the launcher
    }
    // Catching a settle keeps its current progress, and its target becomes the origin, so a
    // cancelled pinch goes on to where the settle was heading.
    if (const auto* settling = state_.settling()) {
        beginTracking(sample, settling->targetVisible, settling->progress);
    } else if (state_.isVisible()) {
        beginTracking(sample, true, 1.0);
    } else if (sample.direction == input::PinchDirection::outward) {
        armedSession_ = sample.sessionID; // spreading fingers alone do not show the launcher
    } else {
        beginTracking(sample, false, 0.0);
    }
}

void DisplayCoordinator::handleChanged(const input::GestureSample& sample) {
    // An armed session turns into tracking at its first positive delta; its samples before that
    // change nothing.
    if (armedSession_ == sample.sessionID && state_.isHidden()) {
        if (std::isfinite(sample.progressDelta) && sample.progressDelta > 0 &&
            std::isfinite(sample.timestamp)) {
            beginTracking(sample, false, 0.0);
        }
        return;
    }
    const auto* tracking = state_.tracking();
    if (!tracking || tracking->session != sample.sessionID) {
        return;
    }
    if (!std::isfinite(sample.progressDelta) || !std::isfinite(sample.timestamp)) {
        return;
    }
    // Samples that run backwards in time are dropped; an equal time stamp passes.
    if (lastTimestamp_ && sample.timestamp < *lastTimestamp_) {
        return;
    }
    lastTimestamp_ = sample.timestamp;
    // The delta counts from the start of the session, not from the last sample: origin 1 with
    // delta -0.3 gives 0.7.
    const double progress = tracking->originProgress + sample.progressDelta;
    recentTrack_.push_back({sample.timestamp, progress});
    const double cutoff = sample.timestamp - kTrackWindow;
    std::erase_if(recentTrack_, [cutoff](const TrackPoint& point) { return point.t < cutoff; });
    DisplayState::Tracking next = *tracking;
    next.progress = progress;
    setState(next, std::nullopt);
}

// Projects the release 0.15 s ahead and compares it with the halfway point: 0.4 at speed 1 gives
// 0.55 and shows, 0.6 at speed -1 gives 0.45 and hides.
void DisplayCoordinator::handleEnded(const input::GestureSample& sample) {
    if (armedSession_ == sample.sessionID) {
        armedSession_.reset();
    }
    const auto* tracking = state_.tracking();
    if (!tracking || tracking->session != sample.sessionID) {
        return;
    }
    const double progress = tracking->progress;
    lastTimestamp_.reset();
    // Reads recentTrack_, so it has to run before the track is cleared.
    const double velocity = releaseVelocity(sample.velocity);
    recentTrack_.clear();
    // Written as a plain comparison so that a NaN sum settles to hidden.
    const bool targetVisible = progress + kReleaseLookAhead * velocity >= 0.5;
    beginSettling(targetVisible, progress, velocity);
}

void DisplayCoordinator::handleCancelled(const input::GestureSample& sample) {
    if (armedSession_ == sample.sessionID) {
        armedSession_.reset();
    }
    const auto* tracking = state_.tracking();
    if (!tracking || tracking->session != sample.sessionID) {
        return;
    }
    const bool originVisible = tracking->originVisible;
    const double progress = tracking->progress;
    lastTimestamp_.reset();
    recentTrack_.clear();
    beginSettling(originVisible, progress, 0.0);
}

void DisplayCoordinator::toggle() {
    lastTimestamp_.reset();
    if (!animatesOrdinaryTransitions_) {
        pendingHideReason_.reset();
        if (state_.isHidden()) {
            setState(DisplayState::Visible{}, std::nullopt);
        } else {
            setState(DisplayState::Hidden{}, std::nullopt);
        }
        return;
    }
    if (state_.isHidden()) {
        pendingHideReason_.reset();
        setState(DisplayState::Settling{true, 0.0, 0.0}, std::nullopt);
    } else if (state_.isVisible()) {
        pendingHideReason_.reset();
        beginSettling(false, 1.0, 0.0);
    } else if (const auto* settling = state_.settling()) {
        pendingHideReason_.reset();
        beginSettling(!settling->targetVisible, settling->progress, 0.0);
    } else {
        // Only tracking is left here; once hidden, the session's later samples no longer match and
        // are ignored.
        setState(DisplayState::Hidden{}, std::nullopt);
    }
}

void DisplayCoordinator::dismiss(DismissReason reason) {
    onDismissRequested(reason);
    lastTimestamp_.reset();
    armedSession_.reset();
    // Checked after the handlers ran, since they may have changed the state; an already hidden
    // launcher keeps its earlier hide reason.
    if (state_.isHidden()) {
        return;
    }
    const bool immediate = reason == DismissReason::suspend || reason == DismissReason::screenLost;
    if (immediate || !animatesOrdinaryTransitions_) {
        pendingHideReason_.reset();
        setState(DisplayState::Hidden{}, reason);
        return;
    }
    // Set before settling, because beginSettling() arrives at once when the progress is already at
    // 0.
    pendingHideReason_ = reason;
    beginSettling(false, state_.progress(), 0.0);
}

void DisplayCoordinator::tick(double elapsed) {
    const auto* settling = state_.settling();
    // The negated comparison also turns away NaN.
    if (!settling || !(elapsed > 0) || !std::isfinite(elapsed)) {
        return;
    }
    const bool targetVisible = settling->targetVisible;
    if (elapsed > kLongestSteppedTick) {
        arrive(targetVisible);
        return;
    }
    const double accumulated = elapsed + settlingRemainder_;
    // At 1/120 s a step, a tick of 0.01666 s is 1.9992 steps and still takes two; the remainder
    // then goes slightly negative and is taken off the next tick.
    const double steps = std::floor(accumulated / kSpringStep + kStepAllowance);
    settlingRemainder_ = accumulated - steps * kSpringStep;
    if (steps <= 0) {
        return;
    }
    const double target = targetOf(targetVisible);
    double progress = settling->progress;
    double velocity = settling->velocity;
    // The new speed moves the progress within the same step: from rest at 0 toward 1, the first
    // step gives speed 2 and progress 1/30. The factors apply per step, which is why the tick is
    // cut into steps of fixed length.
    for (int step = 0; step < static_cast<int>(steps); ++step) {
        velocity = 2 * (target - progress) + 0.695 * velocity;
        const double next = progress + velocity / 60;
        if (std::abs(velocity) < 0.01 && std::abs(target - next) < kSnapDistance) {
            arrive(targetVisible);
            return;
        }
        // Touching or crossing the target ends the settle, so the spring never swings past it.
        const bool reached = target > progress ? next >= target : next <= target;
        if (reached) {
            arrive(targetVisible);
            return;
        }
        progress = next;
    }
    setState(DisplayState::Settling{targetVisible, progress, velocity}, std::nullopt);
}

void DisplayCoordinator::setState(DisplayState next, std::optional<DismissReason> hideReason) {
    if (next.isHidden()) {
        lastHideReason_ = hideReason;
    }
    const bool wasSettling = state_.settling() != nullptr;
    state_ = std::move(next);
    const bool isSettling = state_.settling() != nullptr;
    // Leftover time must not leak into a later settle; the change from settling to settling made
    // by tick() keeps it.
    if (wasSettling && !isSettling) {
        settlingRemainder_ = 0;
    }
    const std::uint64_t generation = ++stateGeneration_;
    const double progress = state_.progress();
    const bool presented = state_.isPresented();

    // A handler that changes the state again has already reported the newer state; the rest
    // of this report would arrive after it and tell a stale one.
    const auto current = [this, generation] { return stateGeneration_ == generation; };
    if (wasSettling != isSettling) {
        onSettlingChanged.callWhile(current, isSettling);
    }
    onPresentationChanged.callWhile(current, progress, presented);
}

// Takes over from whatever went before: an armed session and a pending hide reason are dropped,
// and the track restarts with this sample, whose delta already counts.
void DisplayCoordinator::beginTracking(const input::GestureSample& sample, bool originVisible,
                                       double originProgress) {
    armedSession_.reset();
    lastTimestamp_ = sample.timestamp;
    pendingHideReason_.reset();
    const double progress = originProgress + sample.progressDelta;
    recentTrack_.assign(1, TrackPoint{sample.timestamp, progress});
    setState(DisplayState::Tracking{sample.sessionID, originVisible, originProgress, progress},
             std::nullopt);
}

void DisplayCoordinator::beginSettling(bool targetVisible, double progress, double velocity) {
    const double target = targetOf(targetVisible);
    // A progress that is not finite cannot be sprung and goes straight to the target.
    if (!std::isfinite(progress) || std::abs(progress - target) < kSnapDistance) {
        arrive(targetVisible);
        return;
    }
    // Speed leading away from the target is dropped: released at 0.3 with speed 1, the projection
    // is 0.45, so the launcher hides starting from rest.
    if (velocity > 0 && progress > target) {
        velocity = 0;
    }
    // Below a visible target a downward speed is kept: the spring turns it round.
    if (!targetVisible && velocity < 0 && progress < target) {
        velocity = 0;
    }
    settlingRemainder_ = 0;
    setState(DisplayState::Settling{targetVisible, progress, velocity}, std::nullopt);
}

void DisplayCoordinator::arrive(bool targetVisible) {
    // Cleared before the report goes out: a handler may dismiss again and set a new reason.
    const auto reason = std::exchange(pendingHideReason_, std::nullopt);
    if (targetVisible) {
        setState(DisplayState::Visible{}, std::nullopt);
    } else {
        setState(DisplayState::Hidden{}, reason);
    }
}

// Takes the slope between the oldest and newest points: 0.20 to 0.30 over 0.05 s is 2 per second.
// A span under 0.016 s, such as the zero span of a single point, uses `fallback` instead, or 0
// when that is not finite.
double DisplayCoordinator::releaseVelocity(double fallback) const {
    if (!recentTrack_.empty()) {
        const TrackPoint& first = recentTrack_.front();
        const TrackPoint& last = recentTrack_.back();
        const double span = last.t - first.t;
        if (span >= kMinimumSlopeSpan) {
            const double slope = (last.p - first.p) / span;
            if (std::isfinite(slope)) {
                return slope;
            }
        }
    }
    return std::isfinite(fallback) ? fallback : 0.0;
}

} // namespace velmora::presentation
