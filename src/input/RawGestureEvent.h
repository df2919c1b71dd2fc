#pragma once

#include "input/RawGestureTouch.h"

#include <optional>
#include <vector>

namespace velmora::input {

// One gesture frame from the event tap.
struct RawGestureEvent {
    double timestamp = 0;                 // seconds on the system-uptime clock
    std::vector<RawGestureTouch> touches; // the contacts that could be positioned, in order
    // Present only when some contact could not be positioned: then the number of touching
    // contacts of the frame, positioned or not.
    std::optional<int> unpositionedTouchCount = std::nullopt;

    friend bool operator==(const RawGestureEvent&, const RawGestureEvent&) = default;
};

} // namespace velmora::input
