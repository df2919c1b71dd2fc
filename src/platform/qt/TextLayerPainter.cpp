#include "platform/qt/TextLayerPainter.h"

#include "platform/qt/LayerCache.h"
#include "platform/qt/QtConversions.h"
#include "platform/qt/QtTextLayout.h"
#include "platform/ui/TextLayer.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace velmora::qt {
namespace {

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

// Lays the text out again when what the lines were made for changed; true when it did.
bool layOutText(const ui::TextLayer& layer, const QRectF& box, QPaintDevice* device,
                LayerCache& cache) {
    const double dpi = device->logicalDpiY();
    if (cache.textRevision == layer.contentRevision() && cache.textDpi == dpi &&
        cache.textBoxWidth == box.width() && cache.textBoxHeight == box.height()) {
        return false;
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
        cache.textOverflows =
            cache.textOverflows || line.width > box.width() + 0.5 || drawn.origin.x() < -0.5;
        cache.textLines.push_back(std::move(drawn));
    }
    cache.textOverflows = cache.textOverflows || text.size().height() > box.height() + 0.5;
    return true;
}

// The device pixels the painter can still draw on: the device, within the clip if any.
QRectF drawablePixels(const QPainter& painter, const QTransform& toDevice) {
    const QPaintDevice* device = painter.device();
    QRectF pixels(0, 0, device->width(), device->height());
    if (painter.hasClipping()) {
        pixels &= toDevice.mapRect(painter.clipBoundingRect());
    }
    return pixels;
}

// Qt's raster engine keeps its glyph images apart by the format of the image drawn on.
QImage::Format targetFormat(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
    if (device != nullptr && device->devType() == QInternal::Image) {
        return static_cast<const QImage*>(device)->format();
    }
    return QImage::Format_ARGB32_Premultiplied;
}

} // namespace

void TextLayerPainter::paint(QPainter& painter, const ui::TextLayer& layer, LayerCache& cache,
                             const QRectF& box) {
    const QColor color = toQColor(layer.foregroundColor());
    if (layOutText(layer, box, painter.device(), cache)) {
        makeGlyphs(painter, cache, box, color);
    }
    if (cache.textOverflows) {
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

void TextLayerPainter::makeGlyphs(const QPainter& painter, const LayerCache& cache,
                                  const QRectF& box, const QColor& color) {
    const QTransform world = painter.worldTransform();
    if (cache.textLines.empty() || !world.isAffine() || painter.paintEngine() == nullptr ||
        painter.paintEngine()->type() != QPaintEngine::Raster) {
        return;
    }
    const double dpr = painter.device()->devicePixelRatioF();
    const QTransform toDevice = world * QTransform::fromScale(dpr, dpr);
    const QRectF pixels = toDevice.mapRect(box);
    if (drawablePixels(painter, toDevice).contains(pixels)) {
        return; // drawn in full right after, which makes the glyphs
    }
    // The same scale and rotation as on the device, the box moved into the scratch image.
    const QTransform linear(world.m11(), world.m12(), world.m21(), world.m22(), 0, 0);
    const QRectF turned = linear.mapRect(box);
    const QSize size(static_cast<int>(std::ceil(turned.width() * dpr)) + 2,
                     static_cast<int>(std::ceil(turned.height() * dpr)) + 2);
    // Glyphs of huge text are not worth a huge scratch image; Qt draws those as paths anyway.
    constexpr int kLargestSide = 4096;
    if (size.width() > kLargestSide || size.height() > kLargestSide) {
        return;
    }
    const QImage::Format format = targetFormat(painter);
    if (scratch_.format() != format || scratch_.width() < size.width() ||
        scratch_.height() < size.height() || scratch_.devicePixelRatio() != dpr) {
        scratch_ = QImage(size.expandedTo(scratch_.size()), format);
        scratch_.setDevicePixelRatio(dpr);
    }
    scratch_.setDotsPerMeterX(painter.device()->logicalDpiX() * 10000 / 254);
    scratch_.setDotsPerMeterY(painter.device()->logicalDpiY() * 10000 / 254);
    QPainter scratch(&scratch_);
    scratch.setRenderHints(painter.renderHints());
    scratch.setWorldTransform(linear * QTransform::fromTranslate(-turned.x() + 1 / dpr,
                                                                 -turned.y() + 1 / dpr));
    scratch.setFont(cache.textFont);
    scratch.setPen(color);
    for (const auto& line : cache.textLines) {
        scratch.drawStaticText(box.topLeft() + line.origin, line.text);
    }
}

} // namespace velmora::qt
