#pragma once

#include "input/GesturePhase.h"
#include "input/PinchDirection.h"
#include "input/TouchPoint.h"

#include <string>
#include <utility>
#include <vector>

namespace velmora::input {

// How the fingers of one finished pinch session moved, for diagnosis and tuning; nothing
// decides on it.
struct GestureShapeSummary {
    int contactCount = 0;                              // fingers of the session
    PinchDirection direction = PinchDirection::inward; // of the session
    double dActivation = 0;                            // contraction when the session began
    double dEnd = 0;                                   // contraction at the last accepted frame
    double radius0 = 0;       // the spread when the fingers landed (pad units)
    double centroidShift = 0; // how far the centre of the fingers moved
    double coherence = 0;     // 0 to 1: near 1 when all fingers moved alike, near 0 for a pinch
    int convergingCount = 0;  // fingers that ended closer to the centre than they started
    int restingSeen = 0;      // most resting contacts seen in one frame
    double duration = 0;      // seconds from landing to the last accepted frame
    GesturePhase ending = GesturePhase::ended; // ended or cancelled

    // The one-line text of the summary in the input log ("gestureShape contacts=4 ...").
    std::string logLine() const;

    friend bool operator==(const GestureShapeSummary&, const GestureShapeSummary&) = default;
};

// The mean position of `points`; both not a number for none.
std::pair<double, double> centroid(const std::vector<TouchPoint>& points);

} // namespace velmora::input
