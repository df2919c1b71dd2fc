#pragma once

#include "base/Geometry.h"

#include <optional>

namespace velmora::presentation {

// How near a zone's side edge a drag must be held for the page to turn.
inline constexpr double kEdgeZoneWidth = 56;

// The edge of `zone` the pointer at `point` is held at: −1 within the zone's width of the left
// edge (tested first), +1 of the right one; none outside the zone or away from both. Only the
// horizontal position counts.
inline std::optional<int> edgeDirection(base::Point point, base::Rect zone) {
    if (!zone.contains(base::Point{point.x, zone.midY()})) {
        return std::nullopt;
    }
    if (point.x - zone.minX() < kEdgeZoneWidth) {
        return -1;
    }
    if (zone.maxX() - point.x < kEdgeZoneWidth) {
        return 1;
    }
    return std::nullopt;
}

} // namespace velmora::presentation
