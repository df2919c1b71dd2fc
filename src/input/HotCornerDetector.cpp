#include "input/HotCornerDetector.h"

#include <cmath>
#include <optional>

namespace velmora::input {
namespace {

// The screen under `point`: the first that contains it, else the first that does once grown by
// a point on every side (a frame leaves out its maximum edges).
std::optional<base::Rect> screenUnder(base::Point point, const std::vector<base::Rect>& screens) {
    for (const base::Rect& frame : screens) {
        if (frame.contains(point)) {
            return frame;
        }
    }
    for (const base::Rect& frame : screens) {
        if (frame.insetBy(-1, -1).contains(point)) {
            return frame;
        }
    }
    return std::nullopt;
}

base::Point cornerPoint(const base::Rect& frame, core::ScreenCorner corner) {
    switch (corner) {
    case core::ScreenCorner::topLeft:
        return {frame.minX(), frame.maxY()};
    case core::ScreenCorner::topRight:
        return {frame.maxX(), frame.maxY()};
    case core::ScreenCorner::bottomLeft:
        return {frame.minX(), frame.minY()};
    case core::ScreenCorner::bottomRight:
        return {frame.maxX(), frame.minY()};
    }
    return {};
}

} // namespace

bool HotCornerDetector::update(base::Point point, const std::vector<base::Rect>& screens,
                               double time) {
    const std::optional<base::Rect> frame = screenUnder(point, screens);
    if (!frame) {
        armed = true;
        return false;
    }
    const base::Point target = cornerPoint(*frame, corner);
    const double dx = std::fabs(point.x - target.x);
    const double dy = std::fabs(point.y - target.y);
    // Written so that a distance that is not a number counts as outside.
    if (!(dx <= cornerReach) || !(dy <= cornerReach)) {
        armed = true;
        return false;
    }
    if (armed && time - lastFire >= minimumInterval) {
        armed = false;
        lastFire = time;
        return true;
    }
    return false;
}

} // namespace velmora::input
