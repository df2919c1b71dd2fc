/*
 * Keeps hand-driven time from running backward: a negative step counts as zero, and an earlier
 * target leaves the clock unchanged.
 */
#include "platform/ui/ManualMediaClock.h"

#include <algorithm>

namespace velmora::ui {

void ManualMediaClock::advance(double seconds) {
    now_ += std::max(seconds, 0.0);
}

void ManualMediaClock::set(double time) {
    now_ = std::max(now_, time);
}

} // namespace velmora::ui
