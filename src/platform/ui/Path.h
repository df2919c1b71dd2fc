#pragma once

#include "base/Geometry.h"

#include <array>
#include <optional>
#include <vector>

namespace velmora::ui {

// A shape outline in layer space: subpaths of straight and cubic segments. A value.
class Path {
public:
    enum class ElementType { moveTo, lineTo, curveTo, closeSubpath };
    struct Element {
        ElementType type = ElementType::moveTo;
        // moveTo and lineTo use points[0]; curveTo the two control points, then the end.
        std::array<base::Point, 3> points{};

        friend bool operator==(const Element&, const Element&) = default;
    };

    // A rectangle.
    static Path rect(base::Rect rect);
    // A rectangle with corners rounded by `radiusX` and `radiusY` (clamped to half the sides).
    static Path roundedRect(base::Rect rect, double radiusX, double radiusY);
    static Path roundedRect(base::Rect rect, double radius) {
        return roundedRect(rect, radius, radius);
    }
    // The ellipse inscribed in `rect` (a circle in a square).
    static Path ellipse(base::Rect rect);
    // The segment from `a` to `b`.
    static Path line(base::Point a, base::Point b);

    void moveTo(base::Point point);
    void lineTo(base::Point point);
    void curveTo(base::Point control1, base::Point control2, base::Point end);
    void closeSubpath();
    // Appends the subpaths of `other`.
    void addPath(const Path& other);

    const std::vector<Element>& elements() const { return elements_; }
    bool isEmpty() const { return elements_.empty(); }
    // The smallest rectangle holding every point of the path, control points included.
    std::optional<base::Rect> boundingBox() const;

    friend bool operator==(const Path&, const Path&) = default;

private:
    std::vector<Element> elements_;
};

} // namespace velmora::ui
