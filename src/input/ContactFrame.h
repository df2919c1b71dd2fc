#pragma once

#include "input/TouchPoint.h"

#include <string>
#include <vector>

namespace velmora::input {

// One input of the pinch classifier: a trackpad frame, or the news that the tap was
// interrupted (which carries no contacts).
struct ContactFrame {
    enum class Kind { contacts, interrupted };

    std::string deviceID = "unknown";
    double timestamp = 0;            // seconds on the system-uptime clock
    std::vector<TouchPoint> touches; // every positioned contact, in the reported order
    Kind kind = Kind::contacts;
};

} // namespace velmora::input
