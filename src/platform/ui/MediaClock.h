#pragma once

#include "base/Clock.h"

namespace velmora::ui {

// The clock animations and display links run on: seconds of monotonic uptime, the same time
// base as event timestamps, so a gesture's samples and the animations it starts agree.
using MediaClock = base::UptimeClock;
// The live media clock (CLOCK_MONOTONIC).
using LiveMediaClock = base::LiveUptimeClock;

} // namespace velmora::ui
