/*
 * Adds up scroll deltas and returns a page turn at the moment a gesture earns one. Each call
 * leaves the reducer as it was and returns an updated copy, which the caller has to feed the next
 * event to.
 */
#include "presentation/scene/ScrollPagingReducer.h"

#include <cmath>

namespace velmora::presentation {

ScrollPagingReducer::Step ScrollPagingReducer::handle(const ScrollEvent& event) const {
    if (event.isMomentum || !std::isfinite(event.deltaX) || !std::isfinite(event.deltaY)) {
        return {*this};
    }
    ScrollPagingReducer next = *this;
    switch (event.phase) {
    case ScrollEvent::Phase::none:
        return {next};
    case ScrollEvent::Phase::began:
        next.accumulatedX_ = event.deltaX;
        next.accumulatedY_ = event.deltaY;
        next.armed_ = true;
        next.decided_ = false;
        return {next};
    case ScrollEvent::Phase::changed:
        next.accumulatedX_ += event.deltaX;
        next.accumulatedY_ += event.deltaY;
        if (next.decided_) {
            return {next};
        }
        next.armed_ = true; // a change without a begin starts the gesture
        // At a threshold of 120, sums of 130 across and 130 down decide nothing, since a tie is
        // not horizontal; 131 across would turn.
        if (std::abs(next.accumulatedX_) > std::abs(next.accumulatedY_) &&
            std::abs(next.accumulatedX_) >= next.threshold_) {
            next.armed_ = false;
            // Blocks a second turn however far the same gesture goes on.
            next.decided_ = true;
            return {next, next.accumulatedX_ > 0 ? 1 : -1};
        }
        return {next};
    case ScrollEvent::Phase::ended:
    case ScrollEvent::Phase::cancelled:
        next.accumulatedX_ = 0;
        next.accumulatedY_ = 0;
        next.armed_ = false;
        next.decided_ = false;
        return {next};
    }
    return {next};
}

} // namespace velmora::presentation
