#pragma once

#include <chrono>

namespace velmora::base {

// A point in wall-clock time (dates, log stamps). Event and animation times use the monotonic
// uptime in seconds instead (UptimeClock).
using WallTime = std::chrono::system_clock::time_point;

} // namespace velmora::base
