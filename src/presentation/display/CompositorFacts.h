#pragma once

#include <cstdint>

namespace velmora::presentation {

// The window-system facts one compositor record describes, read at the moment it is made.
struct CompositorFacts {
    double uptime = 0;           // seconds of system uptime
    std::int32_t pid = 0;        // this process
    std::int32_t frontPID = -1;  // the application in front; -1 when there is none
    bool active = false;         // whether this application is active
    std::int64_t keyWindow = -1; // this application's key window; -1 when there is none
    bool marked = false;         // the key window's text view holds uncommitted composed text
};

} // namespace velmora::presentation
