/*
 * Reads CLOCK_MONOTONIC as fractional seconds, and system_clock for dates, which may jump when the
 * system time is set.
 */
#include "base/Clock.h"

#include <time.h>

namespace velmora::base {

double LiveUptimeClock::now() const {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

WallTime LiveWallClock::now() const {
    return std::chrono::system_clock::now();
}

} // namespace velmora::base
