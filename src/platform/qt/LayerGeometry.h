#pragma once

#include "platform/ui/LayerState.h"

#include <QRect>
#include <QRectF>
#include <QTransform>

#include <optional>

namespace velmora::ui {
class Layer;
}

namespace velmora::qt {

// The state a layer is drawn with: its presentation while it animates and `presentation` is
// asked for, made in `presented`, its model otherwise.
const ui::LayerState& drawnState(const ui::Layer& layer, bool presentation,
                                 ui::LayerState& presented);

// From the layer's bounds space to its superlayer's: about the anchor point, then to the
// position.
QTransform localTransform(const ui::LayerState& state);

// The layer's bounds in its own space.
QRectF boxOf(const ui::LayerState& state);

// The corner radius as drawn: no more than half the shorter side, never negative.
double clampedRadius(const QRectF& box, double radius);

// The most a unit of layer space grows under `deviceWorld`, in device pixels.
double deviceScale(const QTransform& deviceWorld);

// Where the layer's contents image is drawn in `box`, its bounds, by its contents gravity.
QRectF contentsRect(const ui::Layer& layer, const QRectF& box);

// The device pixels an image drawn over `deviceRect` is copied to pixel for pixel: the origin
// and the size each rounded to whole pixels.
QRect snappedPixels(const QRectF& deviceRect);

// The whole device pixels `rect` covers under `toDevice`, when it covers them exactly: the
// transform only scales and moves, and every edge lands on a pixel boundary.
std::optional<QRect> exactPixelRect(const QTransform& toDevice, const QRectF& rect);

} // namespace velmora::qt
