#pragma once

#include <optional>

namespace velmora::base {

// A location in a plane, in points.
struct Point {
    double x = 0;
    double y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

// A width and a height, in points. Negative extents are allowed; Rect::standardized() turns
// them around.
struct Size {
    double width = 0;
    double height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

// An axis-aligned rectangle: an origin and a size. Whether y grows up or down is the caller's
// coordinate space; the rules below hold in either. A rectangle contains the points on its
// minimum edges but not those on its maximum edges, so rectangles that share an edge never both
// contain a point of it. An empty rectangle (zero width or height) contains and intersects
// nothing.
struct Rect {
    Point origin;
    Size size;

    // The rectangle of `x`, `y`, `width` and `height`.
    static constexpr Rect make(double x, double y, double width, double height) {
        return Rect{Point{x, y}, Size{width, height}};
    }

    // The same area with non-negative width and height.
    Rect standardized() const;

    double minX() const;
    double midX() const;
    double maxX() const;
    double minY() const;
    double midY() const;
    double maxY() const;
    // The absolute width and height.
    double width() const;
    double height() const;

    // True when the width or the height is zero.
    bool isEmpty() const;
    // True when `point` lies inside, counting the minimum edges and not the maximum ones.
    bool contains(Point point) const;
    // True when `other` lies wholly inside; an empty `other` is contained when its origin is.
    bool contains(const Rect& other) const;
    // True when the two share an area of positive size; false when either is empty.
    bool intersects(const Rect& other) const;
    // The shared area, or nothing when the two do not intersect.
    std::optional<Rect> intersection(const Rect& other) const;
    // The smallest rectangle that covers both.
    Rect united(const Rect& other) const;
    // Moves each edge `dx` and `dy` inwards (outwards for negative values); the result of an
    // inset larger than the rectangle is empty at its centre.
    Rect insetBy(double dx, double dy) const;
    // Moves the rectangle by `dx` and `dy`.
    Rect offsetBy(double dx, double dy) const;

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace velmora::base
