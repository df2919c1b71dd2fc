/*
 * Turns the scroll events of one swipe into strip positions and, on release, a page turn. Each
 * call works on a copy of the tracker, so the caller must keep the returned one or the gesture's
 * progress is lost. A gesture starts undecided, then is either tracked as horizontal or ignored
 * until it ends or a new one begins. While it is tracked, raw travel is summed, converted to a
 * resisted offset and sampled with its time; the release reads those samples for its velocity.
 */
#include "presentation/scene/PageSwipeTracker.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace velmora::presentation {

namespace {

using Output = PageSwipeTracker::Output;

// Samples older than this are dropped (the newest two are always kept).
constexpr double sampleHistory = 0.25;

// std::max with NaN would hand NaN back; a width that is not finite counts as 1.
double usablePageWidth(double width) {
    // At least 1 even for a zero or negative width, so the clamp to plus or minus one page keeps
    // its lower bound below its upper one.
    return std::isfinite(width) ? std::max(width, 1.0) : 1.0;
}

// Written so that `page + 1` cannot overflow.
bool hasPageAfter(std::int64_t page, std::int64_t pageCount) {
    // With five pages, page 3 has a successor (4 < 5) and page 4 has none (5 < 5 fails).
    return page < pageCount && page + 1 < pageCount;
}

} // namespace

Output Output::moved(double offset) {
    return Output(Moved{offset});
}

Output Output::turn(int by, double fromOffset) {
    return Output(Turn{by, fromOffset});
}

Output Output::none() {
    return Output(None{});
}

Output Output::began() {
    return Output(Began{});
}

PageSwipeTracker::Step PageSwipeTracker::handle(Phase phase, double deltaX, double deltaY,
                                                double time, std::int64_t page,
                                                std::int64_t pageCount, double width) const {
    // One NaN added to a running sum would stay there for the rest of the gesture.
    if (!std::isfinite(deltaX) || !std::isfinite(deltaY)) {
        return {*this, Output::none()};
    }
    PageSwipeTracker next = *this;
    const Output output = next.apply(phase, deltaX, deltaY, time, page, pageCount, width);
    return {std::move(next), output};
}

Output PageSwipeTracker::apply(Phase phase, double deltaX, double deltaY, double time,
                               std::int64_t page, std::int64_t pageCount, double width) {
    switch (phase) {
    case Phase::began:
        return begin(deltaX, deltaY, time, page, pageCount, width);
    case Phase::changed:
        if (auto* undecided = std::get_if<Undecided>(&state_)) {
            undecided->dx += deltaX;
            undecided->dy += deltaY;
            return decide(time);
        }
        if (auto* tracking = std::get_if<Tracking>(&state_)) {
            // Once tracking, vertical travel no longer matters.
            tracking->raw += deltaX;
            // Resistance and clamp apply to the whole sum, not to each delta, so they never
            // compound. On an 800-point page, a raw sum of 900 holds the strip at 800 until the
            // fingers have come back 100.
            const double offset = resistedOffset(tracking->raw);
            record(time, offset);
            return Output::moved(offset);
        }
        if (std::holds_alternative<Idle>(state_)) {
            // A change without a begin starts the gesture.
            return begin(deltaX, deltaY, time, page, pageCount, width);
        }
        // Reached in the ignored state: a gesture found to be vertical cannot become a swipe
        // later.
        return Output::none();
    case Phase::ended:
    case Phase::cancelled:
        return end(phase == Phase::cancelled, time);
    case Phase::none:
        return Output::none();
    }
    return Output::none();
}

Output PageSwipeTracker::begin(double deltaX, double deltaY, double time, std::int64_t page,
                               std::int64_t pageCount, double width) {
    // Neighbours and width are fixed here for the whole gesture; the values passed with later
    // changes are not read while it runs.
    canGoBack_ = page > 0;
    canGoForward_ = hasPageAfter(page, pageCount);
    pageWidth_ = usablePageWidth(width);
    state_ = Undecided{deltaX, deltaY};
    samples_.clear();
    // The first delta may already pass the slop, so a gesture can be recognised on its first
    // event.
    return decide(time);
}

Output PageSwipeTracker::end(bool cancelled, double time) {
    const auto* tracking = std::get_if<Tracking>(&state_);
    if (tracking == nullptr) {
        state_ = Idle{};
        samples_.clear();
        return Output::none();
    }
    // Read before the state is replaced, because `tracking` points into it.
    const double offset = resistedOffset(tracking->raw);
    const int turn = cancelled ? 0 : releaseTurn(offset, time);
    state_ = Idle{};
    samples_.clear();
    return Output::turn(turn, offset);
}

Output PageSwipeTracker::decide(double time) {
    const auto* undecided = std::get_if<Undecided>(&state_);
    if (undecided == nullptr) {
        return Output::none();
    }
    const double dx = undecided->dx;
    const double dy = undecided->dy;
    // With a slop of 6, sums of 4 and 1 still wait; another 2 across makes 6 and 1, and the swipe
    // is recognised.
    if (std::abs(dx) + std::abs(dy) < tuning_.axisSlop) {
        return Output::none();
    }
    if (std::abs(dx) > std::abs(dy)) {
        // The travel spent deciding is kept, so the first move after recognition includes it.
        state_ = Tracking{dx};
        record(time, resistedOffset(dx));
        return Output::began();
    }
    state_ = Ignored{}; // vertical, or as much vertical as horizontal
    return Output::none();
}

void PageSwipeTracker::record(double time, double offset) {
    samples_.push_back(Sample{time, offset});
    std::size_t stale = 0;
    // Samples at 0, 0.1, 0.2 and 0.4 lose the first two; 0.2 stays although the next drop could
    // not reach it by age, as a velocity needs two points.
    while (samples_.size() - stale > 2 && time - samples_[stale].time > sampleHistory) {
        ++stale;
    }
    samples_.erase(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(stale));
}

double PageSwipeTracker::resistedOffset(double raw) const {
    double offset = raw;
    // Positive travel heads for the previous page, negative for the next. On the first page, 100
    // points of travel move the strip 30 at the usual resistance.
    if ((raw > 0 && !canGoBack_) || (raw < 0 && !canGoForward_)) {
        offset = raw * tuning_.edgeResistance;
    }
    return std::clamp(offset, -pageWidth_, pageWidth_);
}

double PageSwipeTracker::releaseVelocity(double time) const {
    if (samples_.empty()) {
        return 0;
    }
    const Sample& latest = samples_.back();
    const double cutoff = time - tuning_.velocityWindow;
    if (latest.time <= cutoff) {
        return 0; // the fingers rested before lifting
    }
    // The newest sample at least a window old, or the oldest when none is that old.
    const auto old = std::find_if(samples_.rbegin(), samples_.rend(),
                                  [&](const Sample& s) { return s.time <= cutoff; });
    // Released at 1.00 with a window of 0.08, the cutoff is 0.92. Samples (0.90, 10), (0.95, 30)
    // and (0.99, 46) measure from 0.90: 36 points in 0.09 seconds, or 400 per second.
    const Sample& reference = old == samples_.rend() ? samples_.front() : *old;
    // Also true when the only sample is its own reference, which would divide by zero.
    if (!(latest.time > reference.time)) {
        return 0;
    }
    return (latest.offset - reference.offset) / (latest.time - reference.time);
}

int PageSwipeTracker::releaseTurn(double offset, double time) const {
    const double velocity = releaseVelocity(time);
    const double velocityTowardTurn = offset >= 0 ? velocity : -velocity;
    const double travel = std::abs(offset);
    // Enough travel turns the page whatever the velocity; a shorter swipe needs both the least
    // travel and speed in the direction it went, so flicking back does not turn.
    const bool turns =
        travel >= pageWidth_ * tuning_.turnFraction ||
        (travel >= tuning_.flickMinimumTravel && velocityTowardTurn >= tuning_.flickVelocity);
    if (!turns) {
        return 0;
    }
    // A resisted pull can still travel far enough to qualify, so the missing page is checked
    // again.
    if (offset < 0) {
        return canGoForward_ ? 1 : 0;
    }
    return canGoBack_ ? -1 : 0;
}

} // namespace velmora::presentation
