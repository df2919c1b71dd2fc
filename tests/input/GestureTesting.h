#pragma once

#include "base/Clock.h"
#include "input/RawGestureEvent.h"
#include "input/TouchPoint.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace velmora::input::testing {

// `count` contacts evenly on a circle of radius `spread` around (cx, cy), ids from `firstID`:
// their spread (mean distance from their centre) is `spread`.
inline std::vector<TouchPoint> ring(int count, double spread, TouchPhase phase = TouchPhase::moved,
                                    double cx = 0.5, double cy = 0.5, std::int64_t firstID = 1) {
    std::vector<TouchPoint> points;
    for (int i = 0; i < count; ++i) {
        const double angle = 2 * std::numbers::pi * i / count;
        points.push_back(TouchPoint{firstID + i, cx + spread * std::cos(angle),
                                    cy + spread * std::sin(angle), false, phase});
    }
    return points;
}

// A resting contact (a thumb) far from the others.
inline TouchPoint restingThumb(std::int64_t id = 99) {
    return TouchPoint{id, 0.1, 0.1, true, TouchPhase::stationary};
}

// The frame the tap would report for `points` from `deviceID` at `timestamp`.
inline RawGestureEvent rawFrame(double timestamp, const std::vector<TouchPoint>& points,
                                const std::string& deviceID = "7") {
    RawGestureEvent event;
    event.timestamp = timestamp;
    for (const TouchPoint& point : points) {
        event.touches.push_back(
            RawGestureTouch{point.id, point.x, point.y, point.resting, point.phase, deviceID});
    }
    return event;
}

// A wall clock that stays where the test puts it.
class FixedWallClock final : public base::WallClock {
public:
    base::WallTime now() const override { return time; }
    base::WallTime time = base::WallTime(std::chrono::seconds(1'700'000'000));
};

} // namespace velmora::input::testing
