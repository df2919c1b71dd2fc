/*
 * Rectangle arithmetic that accepts negative widths and heights. The edge accessors sort the two
 * ends of each axis, so the tests and combinations built on them give the same answer whichever
 * corner the origin is. Only standardized rewrites a rectangle into the form with non-negative
 * sizes.
 */
#include "base/Geometry.h"

#include <algorithm>
#include <cmath>

namespace velmora::base {

Rect Rect::standardized() const {
    Rect result = *this;
    if (result.size.width < 0) {
        result.origin.x += result.size.width;
        result.size.width = -result.size.width;
    }
    if (result.size.height < 0) {
        result.origin.y += result.size.height;
        result.size.height = -result.size.height;
    }
    return result;
}

double Rect::minX() const {
    return std::min(origin.x, origin.x + size.width);
}
double Rect::midX() const {
    // Needs no sorting: origin 10 with width -4 gives 8, the middle of 6 and 10.
    return origin.x + size.width / 2;
}
double Rect::maxX() const {
    return std::max(origin.x, origin.x + size.width);
}
double Rect::minY() const {
    return std::min(origin.y, origin.y + size.height);
}
double Rect::midY() const {
    return origin.y + size.height / 2;
}
double Rect::maxY() const {
    return std::max(origin.y, origin.y + size.height);
}
double Rect::width() const {
    return std::abs(size.width);
}
double Rect::height() const {
    return std::abs(size.height);
}

bool Rect::isEmpty() const {
    return size.width == 0 || size.height == 0;
}

bool Rect::contains(Point point) const {
    // The lower edges belong to the rectangle and the upper ones do not, so a point on an edge
    // shared by two neighbours lies in just one of them.
    return point.x >= minX() && point.x < maxX() && point.y >= minY() && point.y < maxY();
}

bool Rect::contains(const Rect& other) const {
    if (isEmpty()) {
        return false;
    }
    // Unlike the point test, all edges count here, so a rectangle contains itself.
    return other.minX() >= minX() && other.maxX() <= maxX() && other.minY() >= minY() &&
           other.maxY() <= maxY();
}

bool Rect::intersects(const Rect& other) const {
    return intersection(other).has_value();
}

std::optional<Rect> Rect::intersection(const Rect& other) const {
    if (isEmpty() || other.isEmpty()) {
        return std::nullopt;
    }
    const double left = std::max(minX(), other.minX());
    const double right = std::min(maxX(), other.maxX());
    const double bottom = std::max(minY(), other.minY());
    const double top = std::min(maxY(), other.maxY());
    // Rectangles that merely touch have no intersection. The negated form also rejects bounds that
    // are NaN.
    if (!(left < right) || !(bottom < top)) {
        return std::nullopt;
    }
    return make(left, bottom, right - left, top - bottom);
}

// Empty rectangles still count: an empty one at (0, 0) stretches the result to that point.
Rect Rect::united(const Rect& other) const {
    const double left = std::min(minX(), other.minX());
    const double bottom = std::min(minY(), other.minY());
    return make(left, bottom, std::max(maxX(), other.maxX()) - left,
                std::max(maxY(), other.maxY()) - bottom);
}

Rect Rect::insetBy(double dx, double dy) const {
    const Rect r = standardized();
    double width = r.size.width - 2 * dx;
    double height = r.size.height - 2 * dy;
    double x = r.origin.x + dx;
    double y = r.origin.y + dy;
    // An inset larger than half the width collapses to the centre line: x 0, width 10 and dx 6
    // give -2, so the result is x 5, width 0. Negative insets enlarge.
    if (width < 0) {
        x = r.midX();
        width = 0;
    }
    if (height < 0) {
        y = r.midY();
        height = 0;
    }
    return make(x, y, width, height);
}

Rect Rect::offsetBy(double dx, double dy) const {
    return Rect{Point{origin.x + dx, origin.y + dy}, size};
}

} // namespace velmora::base
