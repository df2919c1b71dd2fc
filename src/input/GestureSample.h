#pragma once

#include "base/Uuid.h"
#include "input/GesturePhase.h"
#include "input/PinchDirection.h"

namespace velmora::input {

// One step of a pinch session, as the recogniser hands it to the display coordinator.
struct GestureSample {
    base::Uuid sessionID;     // the same for every sample of one session
    double timestamp = 0;     // seconds on the system-uptime clock
    double progressDelta = 0; // progress since the session began (0 at `began`); > 0 is inward
    double velocity = 0;      // change of progressDelta per second; 0 when unknown
    PinchDirection direction = PinchDirection::inward; // fixed when the session began
    GesturePhase phase = GesturePhase::began;

    friend bool operator==(const GestureSample&, const GestureSample&) = default;
};

} // namespace velmora::input
