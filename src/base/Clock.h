#pragma once

#include "base/WallTime.h"

namespace velmora::base {

// Monotonic time in seconds since an arbitrary origin: event timestamps, gesture and animation
// times. Injected so that tests can drive it.
class UptimeClock {
public:
    virtual ~UptimeClock() = default;

    // The current uptime in seconds; never decreases.
    virtual double now() const = 0;
};

// Wall-clock time: dates and log stamps. Injected so that tests can fix it.
class WallClock {
public:
    virtual ~WallClock() = default;

    // The current date and time.
    virtual WallTime now() const = 0;
};

// The system's monotonic clock (CLOCK_MONOTONIC).
class LiveUptimeClock final : public UptimeClock {
public:
    double now() const override;
};

// The system's real-time clock.
class LiveWallClock final : public WallClock {
public:
    WallTime now() const override;
};

} // namespace velmora::base
