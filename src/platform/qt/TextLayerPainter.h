#pragma once

#include <QImage>
#include <QRectF>

class QColor;
class QPainter;

namespace velmora::ui {
class TextLayer;
}

namespace velmora::qt {

class LayerCache;

// Draws text layers from the lines kept in their caches, laid out again only when the text,
// the device's resolution or the box changed. Qt makes a glyph's image only where the glyph
// lands on the device, so text laid out where it cannot be seen (a neighbouring page off
// screen) would have its glyphs made in the frame that first shows it, in the middle of a
// page slide; such text is drawn once into a scratch image instead, which makes them then.
// Main thread, one per compositor.
class TextLayerPainter {
public:
    // Draws `layer`'s text in `box`, its bounds, with `cache` holding its laid-out lines.
    void paint(QPainter& painter, const ui::TextLayer& layer, LayerCache& cache,
               const QRectF& box);

private:
    void makeGlyphs(const QPainter& painter, const LayerCache& cache, const QRectF& box,
                    const QColor& color);

    QImage scratch_; // reused by makeGlyphs
};

} // namespace velmora::qt
