#pragma once

#include <QRectF>

namespace velmora::ui {
class Layer;
}

namespace velmora::qt {

// Where the layer's contents image lands in its bounds `box`, by the contents gravity (it may
// reach outside the box). The layer must have contents.
QRectF contentsRect(const ui::Layer& layer, const QRectF& box);

} // namespace velmora::qt
