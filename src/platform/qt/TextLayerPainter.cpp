/*
 * Draws a text layer from prepared lines held in its LayerCache. paint has layOutText bring the
 * cache up to date first, because the font, the lines and the overflow flag it then uses all come
 * from there. Line origins are relative to the box's top left corner, so moving the box needs no
 * new layout.
 */
#include "platform/qt/TextLayerPainter.h"

#include "platform/qt/LayerCache.h"
#include "platform/qt/QtConversions.h"
#include "platform/qt/QtTextLayout.h"
#include "platform/ui/TextLayer.h"

#include <QPainter>

namespace velmora::qt {
namespace {

// Negative for a line wider than its box: 120 in a box of 100 starts at -10 centred and at -20
// right aligned.
double lineX(ui::TextAlignment alignment, double boxWidth, double lineWidth) {
    switch (alignment) {
    case ui::TextAlignment::center:
        return (boxWidth - lineWidth) / 2;
    case ui::TextAlignment::right:
        return boxWidth - lineWidth;
    case ui::TextAlignment::natural:
    case ui::TextAlignment::left:
        return 0;
    }
    return 0;
}

// Lays the text out again when what the lines were made for changed.
void layOutText(const ui::TextLayer& layer, const QRectF& box, QPaintDevice* device,
                LayerCache& cache) {
    const double dpi = device->logicalDpiY();
    // The box's position and the text colour are no keys, since paint applies both on each call.
    if (cache.textRevision == layer.contentRevision() && cache.textDpi == dpi &&
        cache.textBoxWidth == box.width() && cache.textBoxHeight == box.height()) {
        return;
    }
    cache.textRevision = layer.contentRevision();
    cache.textDpi = dpi;
    cache.textBoxWidth = box.width();
    cache.textBoxHeight = box.height();
    cache.textLines.clear();
    cache.textOverflows = false;
    cache.textFont = toQFont(layer.font(), dpi);
    const std::optional<double> wrapWidth =
        layer.isWrapped() ? std::optional<double>(box.width()) : std::nullopt;
    const QtTextLayout text(toQString(layer.string()), cache.textFont, device, wrapWidth,
                            box.height(), box.width(), layer.truncation());
    for (const auto& line : text.lines()) {
        LayerCache::TextLine drawn;
        drawn.origin = QPointF(lineX(layer.alignment(), box.width(), line.width), line.top);
        drawn.text.setText(line.text);
        drawn.text.setTextFormat(Qt::PlainText);
        drawn.text.prepare(QTransform(), cache.textFont);
        // Half a unit of slack avoids clipping for rounding: in a box 100 wide, a line of 100.4
        // passes and one of 100.6 overflows.
        cache.textOverflows =
            cache.textOverflows || line.width > box.width() + 0.5 || drawn.origin.x() < -0.5;
        cache.textLines.push_back(std::move(drawn));
    }
    cache.textOverflows = cache.textOverflows || text.size().height() > box.height() + 0.5;
}

} // namespace

void TextLayerPainter::paint(QPainter& painter, const ui::TextLayer& layer, LayerCache& cache,
                             const QRectF& box) {
    const QColor color = toQColor(layer.foregroundColor());
    layOutText(layer, box, painter.device(), cache);
    if (cache.textOverflows) {
        // Clipping is paid for only on overflow, and intersecting keeps the caller's clip. Without
        // overflow nothing is saved, so the font and pen set below stay on the painter.
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    painter.setFont(cache.textFont);
    painter.setPen(color);
    for (const auto& line : cache.textLines) {
        painter.drawStaticText(box.topLeft() + line.origin, line.text);
    }
    if (cache.textOverflows) {
        painter.restore();
    }
}

} // namespace velmora::qt
