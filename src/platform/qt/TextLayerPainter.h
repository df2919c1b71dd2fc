#pragma once

#include <QRectF>

class QPainter;

namespace velmora::ui {
class TextLayer;
}

namespace velmora::qt {

class LayerCache;

// Draws text layers from the lines kept in their caches, laid out again only when the text,
// the device's resolution or the box changed.
struct TextLayerPainter {
    TextLayerPainter() = delete;

    // Draws `layer`'s text in `box`, its bounds, with `cache` holding its laid-out lines.
    static void paint(QPainter& painter, const ui::TextLayer& layer, LayerCache& cache,
                      const QRectF& box);
};

} // namespace velmora::qt
