#pragma once

#include "platform/ui/MediaClock.h"

namespace velmora::ui {

// Test seam: a media clock that moves only when told, for animations stepped by hand.
class ManualMediaClock final : public MediaClock {
public:
    explicit ManualMediaClock(double start = 100) : now_(start) {}

    double now() const override { return now_; }
    // Moves the clock forward by `seconds` (never backward).
    void advance(double seconds);
    // Sets the clock to `time` when that is not earlier than now.
    void set(double time);

private:
    double now_ = 100;
};

} // namespace velmora::ui
