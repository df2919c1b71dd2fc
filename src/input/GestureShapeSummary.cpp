/*
 * Prints the measurements of a finished pinch as one diagnostic line, and averages touch points
 * into their centre.
 */
#include "input/GestureShapeSummary.h"

#include "base/DiagnosticLine.h"
#include "base/NumberFormat.h"

#include <cmath>
#include <limits>

namespace velmora::input {

std::string GestureShapeSummary::logLine() const {
    using base::numberFormat::fixed;
    // Whole milliseconds, halves away from zero (12.5 ms prints 13).
    const double milliseconds = std::round(duration * 1000.0);
    base::DiagnosticLine line("gestureShape");
    // Contractions and distances carry three decimals, coherence two. The converging count is set
    // against all fingers, so 3 of 4 reads 3/4.
    line.add("contacts", contactCount)
        .add("dir", toString(direction))
        .add("dAct", fixed(dActivation, 3))
        .add("dEnd", fixed(dEnd, 3))
        .add("r0", fixed(radius0, 3))
        .add("shift", fixed(centroidShift, 3))
        .add("coherence", fixed(coherence, 2))
        .add("converging", base::numberFormat::decimal(convergingCount) + "/" +
                               base::numberFormat::decimal(contactCount))
        .add("resting", restingSeen)
        .add("durMs", fixed(milliseconds, 0))
        .add("end", toString(ending));
    return line.text();
}

std::pair<double, double> centroid(const std::vector<TouchPoint>& points) {
    if (points.empty()) {
        // Zero points would mean dividing by zero. Not-a-number keeps an empty set from passing
        // for a real centre at (0, 0), and makes later arithmetic on it not-a-number too.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan};
    }
    double sumX = 0;
    double sumY = 0;
    for (const TouchPoint& point : points) {
        sumX += point.x;
        sumY += point.y;
    }
    const auto count = static_cast<double>(points.size());
    return {sumX / count, sumY / count};
}

} // namespace velmora::input
