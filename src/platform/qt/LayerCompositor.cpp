#include "platform/qt/LayerCompositor.h"

#include "platform/qt/QtConversions.h"
#include "platform/qt/QtTextLayout.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TextLayer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace velmora::qt {
namespace {

QPainterPath shapeOf(const QRectF& rect, double cornerRadius) {
    QPainterPath path;
    const double radius = std::clamp(cornerRadius, 0.0, std::min(rect.width(), rect.height()) / 2);
    if (radius > 0) {
        path.addRoundedRect(rect, radius, radius);
    } else {
        path.addRect(rect);
    }
    return path;
}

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

void paintText(QPainter& painter, const ui::TextLayer& layer, const QRectF& box) {
    if (layer.string().empty() || box.width() <= 0 || box.height() <= 0) {
        return;
    }
    const QFont font = toQFont(layer.font(), painter.device()->logicalDpiY());
    const std::optional<double> wrapWidth =
        layer.isWrapped() ? std::optional<double>(box.width()) : std::nullopt;
    const QtTextLayout text(toQString(layer.string()), font, painter.device(), wrapWidth,
                            box.height(), box.width(), layer.truncation());
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setFont(font);
    painter.setPen(toQColor(layer.foregroundColor()));
    for (const auto& line : text.lines()) {
        const double x = lineX(layer.alignment(), box.width(), line.width);
        painter.drawText(QPointF(x, line.top + line.ascent), line.text);
    }
    painter.restore();
}

void paintLayer(QPainter& painter, const ui::Layer& layer) {
    if (layer.isHidden() || layer.opacity() <= 0) {
        return;
    }
    const base::Rect frame = layer.frame();
    const QRectF box(0, 0, frame.width(), frame.height());
    painter.save();
    painter.translate(frame.minX(), frame.minY());
    painter.setOpacity(painter.opacity() * std::min(layer.opacity(), 1.0));
    const QPainterPath shape = shapeOf(box, layer.cornerRadius());
    if (const auto& background = layer.backgroundColor()) {
        painter.fillPath(shape, toQColor(*background));
    }
    if (const auto* text = dynamic_cast<const ui::TextLayer*>(&layer)) {
        paintText(painter, *text, box);
    }
    if (layer.borderWidth() > 0) {
        const double inset = layer.borderWidth() / 2;
        QPen pen(toQColor(layer.borderColor()), layer.borderWidth());
        painter.strokePath(shapeOf(box.adjusted(inset, inset, -inset, -inset),
                                   std::max(0.0, layer.cornerRadius() - inset)),
                           pen);
    }
    if (layer.masksToBounds()) {
        painter.setClipPath(shape, Qt::IntersectClip);
    }
    const base::Rect bounds = layer.bounds();
    painter.translate(-bounds.origin.x, -bounds.origin.y);
    for (const auto& sublayer : layer.sublayers()) {
        paintLayer(painter, *sublayer);
    }
    painter.restore();
}

} // namespace

void LayerCompositor::paint(QPainter& painter, const ui::Layer& root) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintLayer(painter, root);
}

void LayerCompositor::paintWindow(QPainter& painter, const ui::Window& window) {
    const base::Rect frame = window.frame();
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRectF(0, 0, frame.width(), frame.height()),
                     toQColor(window.backgroundColor()));
    painter.restore();
    paint(painter, window.contentView()->layer());
}

} // namespace velmora::qt
