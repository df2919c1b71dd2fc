#pragma once

#include "base/Geometry.h"
#include "core/model/ScreenCorner.h"

#include <limits>
#include <vector>

namespace velmora::input {

// Tells when the pointer is pushed into one corner of a screen: once per arrival, and never
// twice within 0.2 s. Screens and points are in global space (origin bottom left, y up).
struct HotCornerDetector {
    // How close to the corner point counts as in the corner, in points.
    static constexpr double cornerReach = 1;
    // The least time between two firings, in seconds.
    static constexpr double minimumInterval = 0.2;

    // A fresh, armed detector of `corner`.
    explicit HotCornerDetector(core::ScreenCorner corner) : corner(corner) {}

    // Takes one pointer position at event time `time` (seconds); answers whether to fire now.
    bool update(base::Point point, const std::vector<base::Rect>& screens, double time);

    core::ScreenCorner corner;
    bool armed = true; // the next arrival in the corner may fire
    double lastFire = -std::numeric_limits<double>::infinity();
};

} // namespace velmora::input
