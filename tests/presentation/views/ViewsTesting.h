#pragma once

#include "base/Geometry.h"
#include "presentation/scene/GridLayoutEngine.h"

namespace velmora::presentation::testing {

// A layout whose only meaningful parts are the cell size and the scaled icon, name and gap
// sizes an item view reads.
inline GridLayoutEngine::Layout cellLayout(base::Size cell, double iconSize,
                                           double nameFontSize = 13, double nameGap = 4) {
    GridLayoutEngine::Layout layout;
    layout.profile.iconSize = iconSize;
    layout.profile.nameFontSize = nameFontSize;
    layout.profile.nameGap = nameGap;
    layout.cellContentSize = cell;
    return layout;
}

// Rectangles compare within a small tolerance: the geometry is computed in doubles.
inline bool near(base::Rect a, base::Rect b, double tolerance = 1e-9) {
    auto close = [&](double x, double y) { return x - y <= tolerance && y - x <= tolerance; };
    return close(a.minX(), b.minX()) && close(a.minY(), b.minY()) && close(a.width(), b.width()) &&
           close(a.height(), b.height());
}

} // namespace velmora::presentation::testing
