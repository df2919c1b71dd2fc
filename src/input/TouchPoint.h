#pragma once

#include "input/TouchPhase.h"

#include <cstdint>

namespace velmora::input {

// One trackpad contact as the pinch classifier sees it.
struct TouchPoint {
    std::int64_t id = 0; // stable while the finger stays down
    double x = 0;        // normalised position on the pad
    double y = 0;
    bool resting = false; // reported as resting on the pad (a thumb, a palm)
    TouchPhase phase = TouchPhase::began;

    friend bool operator==(const TouchPoint&, const TouchPoint&) = default;
};

} // namespace velmora::input
