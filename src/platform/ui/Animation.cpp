/*
 * Turns the seconds since an animation's begin into a time within one iteration, and that time
 * into a paced fraction. Both steps divide by the effective duration, which is above zero whatever
 * was set, so neither can divide by zero.
 */
#include "platform/ui/Animation.h"

#include <cmath>

namespace velmora::ui {
namespace {

constexpr double kDefaultDuration = 0.25;

} // namespace

double Animation::effectiveDuration() const {
    return duration_ > 0 ? duration_ : kDefaultDuration;
}

double Animation::activeDuration() const {
    const double repeats = repeatCount_ > 0 ? repeatCount_ : 1;
    return effectiveDuration() * repeats;
}

std::optional<double> Animation::iterationTime(double elapsed) const {
    const double d = effectiveDuration();
    const double active = activeDuration();
    const bool backwards = fillMode_ == FillMode::backwards || fillMode_ == FillMode::both;
    const bool forwards = fillMode_ == FillMode::forwards || fillMode_ == FillMode::both;
    if (elapsed < 0) {
        if (!backwards) {
            return std::nullopt;
        }
        elapsed = 0;
    } else if (elapsed >= active) {
        if (!forwards) {
            return std::nullopt;
        }
        // The last instant of the last iteration.
        const double end = active + timeOffset_;
        const double within = std::fmod(end, d);
        // With a duration of 2, 3 repeats and no offset, end is 6 and the remainder 0; returning 2
        // holds the last value instead of jumping back to the first. With 1.5 repeats end is 3,
        // and the animation rests half way, at 1.
        return within == 0 && end > 0 ? d : within;
    }
    return std::fmod(elapsed + timeOffset_, d);
}

double Animation::pacedFraction(double iterationTime) const {
    const double x = iterationTime / effectiveDuration();
    return timingFunction_ ? timingFunction_->evaluate(x) : x;
}

} // namespace velmora::ui
