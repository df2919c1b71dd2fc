#pragma once

#include "input/RawGestureEvent.h"

#include <optional>

namespace velmora::input {

// A running record of the fingers on the trackpad, which the launcher view reads to tell a click
// from part of a multi-finger gesture. Shared by reference between the runtime, the gesture
// adapter and the launcher view; main thread only.
class TouchActivity {
public:
    TouchActivity() = default;
    TouchActivity(const TouchActivity&) = delete;
    TouchActivity& operator=(const TouchActivity&) = delete;

    // Takes in one gesture frame: counts its touching, non-resting contacts and, for four or
    // more, remembers the frame's time.
    void record(const RawGestureEvent& event);

    // The number of touching, non-resting contacts of the last frame.
    int touchingCount = 0;
    // Uptime seconds of the last frame with more than three such contacts (or of the last step
    // of a taken-over system pinch); nothing before the first.
    std::optional<double> lastMultiContactTime = std::nullopt;
};

} // namespace velmora::input
