#pragma once

#include "input/TouchPhase.h"

#include <cstdint>
#include <string>

namespace velmora::input {

// One contact of a gesture frame, as the event tap reports it.
struct RawGestureTouch {
    std::int64_t id = 0; // stable while the finger stays down
    double x = 0;        // normalised position on the pad
    double y = 0;
    bool resting = false; // the system reports the touch as resting on the pad
    TouchPhase phase = TouchPhase::began;
    std::string deviceID = "unknown"; // the reporting device, or "unknown"

    friend bool operator==(const RawGestureTouch&, const RawGestureTouch&) = default;
};

} // namespace velmora::input
