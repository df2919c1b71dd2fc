/*
 * Builds outlines as a flat list of elements, which the shape factories fill through the same
 * append methods that callers use. The closed shapes all run in the same direction, from the x
 * axis towards the y axis, so one nested in another by addPath() leaves a hole under the even-odd
 * rule but not under the non-zero rule. Nothing checks that a subpath begins with a moveTo.
 */
#include "platform/ui/Path.h"

#include <algorithm>

namespace velmora::ui {
namespace {

// The control-point distance that makes a cubic approximate a quarter circle.
constexpr double kKappa = 0.5522847498307936;

} // namespace

Path Path::rect(base::Rect r) {
    const base::Rect s = r.standardized();
    Path path;
    path.moveTo({s.minX(), s.minY()});
    path.lineTo({s.maxX(), s.minY()});
    path.lineTo({s.maxX(), s.maxY()});
    path.lineTo({s.minX(), s.maxY()});
    path.closeSubpath();
    return path;
}

Path Path::roundedRect(base::Rect r, double radiusX, double radiusY) {
    const base::Rect s = r.standardized();
    // Each radius is clamped on its own: a 100 by 20 rectangle with radius 30 gets rx 30 and ry
    // 10, so opposite corners can meet but never cross.
    const double rx = std::clamp(radiusX, 0.0, s.width() / 2);
    const double ry = std::clamp(radiusY, 0.0, s.height() / 2);
    // A zero radius on either axis leaves nothing to round, so the plain rectangle replaces four
    // degenerate curves.
    if (rx <= 0 || ry <= 0) {
        return rect(s);
    }
    // Control points lie this far from an arc's ends, along the edges. With rx 10, kx is about
    // 5.52, which puts the first corner's first control point about 4.48 short of x1.
    const double kx = rx * kKappa;
    const double ky = ry * kKappa;
    const double x0 = s.minX();
    const double x1 = s.maxX();
    const double y0 = s.minY();
    const double y1 = s.maxY();
    Path path;
    // Starts just past the corner at (x0, y0); the last curve ends on this same point, so closing
    // adds no visible segment.
    path.moveTo({x0 + rx, y0});
    path.lineTo({x1 - rx, y0});
    path.curveTo({x1 - rx + kx, y0}, {x1, y0 + ry - ky}, {x1, y0 + ry});
    path.lineTo({x1, y1 - ry});
    path.curveTo({x1, y1 - ry + ky}, {x1 - rx + kx, y1}, {x1 - rx, y1});
    path.lineTo({x0 + rx, y1});
    path.curveTo({x0 + rx - kx, y1}, {x0, y1 - ry + ky}, {x0, y1 - ry});
    path.lineTo({x0, y0 + ry});
    path.curveTo({x0, y0 + ry - ky}, {x0 + rx - kx, y0}, {x0 + rx, y0});
    path.closeSubpath();
    return path;
}

Path Path::ellipse(base::Rect r) {
    const base::Rect s = r.standardized();
    const double rx = s.width() / 2;
    const double ry = s.height() / 2;
    const double cx = s.midX();
    const double cy = s.midY();
    const double kx = rx * kKappa;
    const double ky = ry * kKappa;
    Path path;
    // Four quarter arcs, starting and ending at the point furthest along x. The control points on
    // both sides of each joint lie on one tangent, which keeps the outline smooth there.
    path.moveTo({cx + rx, cy});
    path.curveTo({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
    path.curveTo({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
    path.curveTo({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
    path.curveTo({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
    path.closeSubpath();
    return path;
}

Path Path::line(base::Point a, base::Point b) {
    Path path;
    path.moveTo(a);
    path.lineTo(b);
    return path;
}

void Path::moveTo(base::Point point) {
    elements_.push_back(Element{ElementType::moveTo, {point}});
}

void Path::lineTo(base::Point point) {
    elements_.push_back(Element{ElementType::lineTo, {point}});
}

void Path::curveTo(base::Point control1, base::Point control2, base::Point end) {
    elements_.push_back(Element{ElementType::curveTo, {control1, control2, end}});
}

void Path::closeSubpath() {
    elements_.push_back(Element{ElementType::closeSubpath, {}});
}

void Path::addPath(const Path& other) {
    // The elements are copied as they are, so the other path's own moveTo is what separates its
    // first subpath from the current one.
    elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
}

std::optional<base::Rect> Path::boundingBox() const {
    std::optional<base::Rect> box;
    for (const Element& element : elements_) {
        // Counts the slots this element type really uses; reading the default-filled rest would
        // stretch the box to points that are not in the path.
        const int count = element.type == ElementType::curveTo        ? 3
                          : element.type == ElementType::closeSubpath ? 0
                                                                      : 1;
        for (int i = 0; i < count; ++i) {
            const base::Rect point{element.points[static_cast<std::size_t>(i)], {}};
            // The first point seeds the box, so a path without points answers nothing instead of
            // an empty rectangle.
            box = box ? box->united(point) : point;
        }
    }
    return box;
}

} // namespace velmora::ui
