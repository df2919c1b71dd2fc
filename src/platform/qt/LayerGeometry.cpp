/*
 * Computes where a layer and its contents image land, from layer space down to whole device
 * pixels. drawnState picks the values, and localTransform and boxOf derive the placement and the
 * box from such a state. Of the two functions that end in pixels, snappedPixels rounds whatever it
 * gets, while exactPixelRect refuses a rectangle that is not already on the grid. Nothing is kept
 * between calls.
 */
#include "platform/qt/LayerGeometry.h"

#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"

#include <algorithm>
#include <cmath>

namespace velmora::qt {
namespace {

// Drops the z row and column but keeps m14, m24 and m44, so a perspective transform still projects
// points of the flat layer correctly.
QTransform toQTransform(const ui::Transform3D& t) {
    return QTransform(t.m11, t.m12, t.m14, t.m21, t.m22, t.m24, t.m41, t.m42, t.m44);
}

} // namespace

// The result may refer to `presented`, so that object must live as long as the reference is used;
// when the model is returned, it is left untouched.
const ui::LayerState& drawnState(const ui::Layer& layer, bool presentation,
                                 ui::LayerState& presented) {
    if (presentation && layer.hasAnimations()) {
        presented = layer.presentation();
        return presented;
    }
    return layer.modelState();
}

QTransform localTransform(const ui::LayerState& s) {
    const base::Rect& b = s.bounds;
    const double ax = b.origin.x + s.anchorPoint.x * b.size.width;
    const double ay = b.origin.y + s.anchorPoint.y * b.size.height;
    if (s.transform.isIdentity()) {
        return QTransform::fromTranslate(s.position.x - ax, s.position.y - ay);
    }
    // Qt applies the left factor first: the anchor moves to the origin, the transform acts there,
    // then the result moves to the position. Another order would turn the layer about a different
    // point.
    return QTransform::fromTranslate(-ax, -ay) * toQTransform(s.transform) *
           QTransform::fromTranslate(s.position.x, s.position.y);
}

QRectF boxOf(const ui::LayerState& s) {
    return QRectF(s.bounds.origin.x, s.bounds.origin.y, s.bounds.size.width, s.bounds.size.height);
}

double clampedRadius(const QRectF& box, double radius) {
    // With a 40 by 20 box, a radius of 15 becomes 10. The box must not have a negative size,
    // because std::clamp needs its lower bound to be no greater than its upper one.
    return std::clamp(radius, 0.0, std::min(box.width(), box.height()) / 2);
}

double deviceScale(const QTransform& deviceWorld) {
    const double sx = std::hypot(deviceWorld.m11(), deviceWorld.m12());
    const double sy = std::hypot(deviceWorld.m21(), deviceWorld.m22());
    // The floor of 0.01 keeps the scale above zero when a transform collapses the layer.
    return std::max({sx, sy, 0.01});
}

QRectF contentsRect(const ui::Layer& layer, const QRectF& box) {
    const auto& image = layer.contents();
    if (!image) {
        return QRectF();
    }
    const double iw = image->width();
    const double ih = image->height();
    QRectF target = box;
    switch (layer.contentsGravity()) {
    case ui::ContentsGravity::resize:
        break;
    case ui::ContentsGravity::resizeAspect:
    case ui::ContentsGravity::resizeAspectFill: {
        const double sx = box.width() / iw;
        const double sy = box.height() / ih;
        // A 200 by 100 image in a 100 by 100 box has ratios 0.5 and 1: the smaller gives 100 by 50
        // inside the box, the larger 200 by 100, which overhangs it and is not cut here.
        const double s = layer.contentsGravity() == ui::ContentsGravity::resizeAspect
                             ? std::min(sx, sy)
                             : std::max(sx, sy);
        target = QRectF(0, 0, iw * s, ih * s);
        target.moveCenter(box.center());
        break;
    }
    case ui::ContentsGravity::center:
        target = QRectF(0, 0, iw / layer.contentsScale(), ih / layer.contentsScale());
        target.moveCenter(box.center());
        break;
    }
    return target;
}

QRect snappedPixels(const QRectF& deviceRect) {
    return QRect(static_cast<int>(std::lround(deviceRect.x())),
                 static_cast<int>(std::lround(deviceRect.y())),
                 static_cast<int>(std::lround(deviceRect.width())),
                 static_cast<int>(std::lround(deviceRect.height())));
}

std::optional<QRect> exactPixelRect(const QTransform& toDevice, const QRectF& rect) {
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() <= 0 || toDevice.m22() <= 0) {
        return std::nullopt;
    }
    const QRectF mapped = toDevice.mapRect(rect);
    const double edges[] = {mapped.left(), mapped.top(), mapped.right(), mapped.bottom()};
    // Far below what a pixel's coverage can show, far above the error of a few products.
    constexpr double kTolerance = 1e-6;
    for (const double edge : edges) {
        // Written as a negated comparison so that a NaN edge is refused too.
        if (!(std::abs(edge - std::round(edge)) < kTolerance)) {
            return std::nullopt;
        }
    }
    const QPoint topLeft(static_cast<int>(std::lround(mapped.left())),
                         static_cast<int>(std::lround(mapped.top())));
    // This corner is exclusive, unlike QRect's own right and bottom, so edges at 2 and 5 give a
    // width of 3.
    const QPoint end(static_cast<int>(std::lround(mapped.right())),
                     static_cast<int>(std::lround(mapped.bottom())));
    if (end.x() <= topLeft.x() || end.y() <= topLeft.y()) {
        return std::nullopt;
    }
    return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
}

} // namespace velmora::qt
