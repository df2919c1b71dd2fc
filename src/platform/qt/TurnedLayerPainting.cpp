// The compositor's drawing of turned layers (the edit-mode wiggle among them) from one upright
// picture each.
#include "platform/qt/LayerCache.h"
#include "platform/qt/LayerCompositor.h"
#include "platform/qt/LayerGeometry.h"
#include "platform/qt/TurnedImageBlend.h"
#include "platform/qt/TurnedLayerImage.h"
#include "platform/ui/Layer.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmora::qt {
namespace {

// A picture larger than this costs more memory than the turned draw it saves.
constexpr std::int64_t kMostPicturePixels = 1024 * 1024;

// The scale on a grid of 1/256, so that rounding noise in a turned transform (a rotation's
// cosine and sine squared summing to 1 - 1e-16) does not redraw the picture.
double steadyScale(double scale) {
    return std::ceil(scale * 256 - 1e-3) / 256;
}

} // namespace

std::vector<QRect> inkedBands(const QImage& image) {
    std::vector<QRect> bands;
    const QRect all = image.rect();
    int top = -1; // the first row of the open band
    int left = 0;
    int right = 0;
    const auto close = [&](int bottom) {
        bands.push_back(QRect(QPoint(left - 1, top - 1), QPoint(right + 1, bottom + 1)) & all);
        top = -1;
    };
    const int width = image.width();
    const int height = image.height();
    for (int y = 0; y < height; ++y) {
        // Premultiplied: a pixel with no coverage is all zero.
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        int first = 0;
        // Four at a time through the clear rows, which are most of the picture's area.
        while (first + 4 <= width &&
               (row[first] | row[first + 1] | row[first + 2] | row[first + 3]) == 0) {
            first += 4;
        }
        while (first < width && row[first] == 0) {
            ++first;
        }
        if (first == width) {
            if (top >= 0) {
                close(y - 1);
            }
            continue;
        }
        int last = width - 1;
        while (row[last] == 0) {
            --last;
        }
        if (top < 0) {
            top = y;
            left = first;
            right = last;
        } else {
            left = std::min(left, first);
            right = std::max(right, last);
        }
    }
    if (top >= 0) {
        close(height - 1);
    }
    return bands;
}

namespace {

// The image the painter's pixels land in, when a picture may be blended into it directly: a
// raster image of premultiplied 32-bit pixels, drawn over plainly, with at most one rectangle
// of system clip (which `clip` receives).
QImage* blendTarget(QPainter& painter, QRect& clip) {
    QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster || painter.hasClipping() ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        return nullptr;
    }
    auto* image = dynamic_cast<QImage*>(engine->paintDevice());
    if (image == nullptr || !image->isDetached() ||
        (image->format() != QImage::Format_ARGB32_Premultiplied &&
         image->format() != QImage::Format_RGB32)) {
        return nullptr;
    }
    const QRegion system = engine->systemClip();
    if (system.rectCount() > 1) {
        return nullptr;
    }
    clip = system.isEmpty() ? image->rect() : system.boundingRect();
    return image;
}

// Whether any of `extent`, in the space `world` maps to the painter's, lands on the pixels of
// the device the painter paints on.
bool showsOnDevice(QPainter& painter, const QTransform& world, const QRectF& extent) {
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* pixels = engine != nullptr ? engine->paintDevice() : nullptr;
    if (pixels == nullptr) {
        return true;
    }
    painter.setWorldTransform(world);
    return painter.deviceTransform().mapRect(extent).intersects(
        QRectF(0, 0, pixels->width(), pixels->height()));
}

} // namespace

bool LayerCompositor::paintTurned(QPainter& painter, const ui::Layer& layer,
                                  const ui::LayerState& state, const QTransform& world,
                                  double opacity) {
    LayerCache& cache = cacheOf(layer);
    // Through one picture, translucent sublayers that overlap would blend with each other
    // first, where drawn one by one each blends with what lies below.
    if (opacity < 1) {
        cache.turned.reset();
        return false;
    }
    if (!cache.turned) {
        cache.turned = std::make_unique<TurnedLayerImage>();
    }
    TurnedLayerImage& turned = *cache.turned;

    const bool presentation = values_ == Values::presentation;
    const bool changed = turned.snapshot.update(layer, state, presentation);
    if (turned.snapshot.hasMask()) {
        cache.turned.reset();
        return false;
    }
    if (changed) {
        turned.extent = turned.snapshot.extent();
        turned.drawn = false;
    }
    // Off the device (a page beside the shown one) it is neither drawn nor pictured yet.
    if (!showsOnDevice(painter, world, turned.extent)) {
        return true;
    }
    const QPaintDevice& device = *painter.device();
    const double dpr = device.devicePixelRatioF();
    const double scale = steadyScale(deviceScale(world * QTransform::fromScale(dpr, dpr)));
    if (!turned.drawn || turned.scale != scale || turned.dpiX != device.logicalDpiX() ||
        turned.dpiY != device.logicalDpiY() || turned.presentation != presentation) {
        turned.scale = scale;
        turned.dpiX = device.logicalDpiX();
        turned.dpiY = device.logicalDpiY();
        turned.presentation = presentation;
        if (!drawUpright(painter, layer, state, turned)) {
            cache.turned.reset();
            return false;
        }
    }
    if (turned.inked.empty()) {
        return true;
    }
    painter.setWorldTransform(QTransform::fromTranslate(turned.origin.x(), turned.origin.y()) *
                              QTransform::fromScale(1 / scale, 1 / scale) * world);
    painter.setOpacity(opacity);
    QRect clip;
    if (QImage* target = blendTarget(painter, clip);
        target != nullptr &&
        blendTurnedImage(*target, clip, turned.image, turned.inked, painter.deviceTransform())) {
        return true;
    }
    // The picture's edges are clear, so antialiasing its outline would change no pixel; it
    // would send the draw down Qt's far slower coverage path.
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const QRect& band : turned.inked) {
        painter.drawImage(band.topLeft(), turned.image, band);
    }
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    return true;
}

bool LayerCompositor::drawUpright(const QPainter& painter, const ui::Layer& layer,
                                  const ui::LayerState& state, TurnedLayerImage& turned) {
    turned.drawn = false;
    // Two clear pixels around what antialiasing may touch, so that the smooth turned draw
    // fades the edges out rather than clamping them.
    const QRect pixels = QTransform::fromScale(turned.scale, turned.scale)
                             .mapRect(turned.extent)
                             .toAlignedRect()
                             .adjusted(-2, -2, 2, 2);
    if (static_cast<std::int64_t>(pixels.width()) * pixels.height() > kMostPicturePixels) {
        return false;
    }
    if (turned.image.size() != pixels.size()) {
        turned.image = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    }
    turned.image.setDotsPerMeterX(turned.dpiX * 10000 / 254);
    turned.image.setDotsPerMeterY(turned.dpiY * 10000 / 254);
    turned.image.fill(Qt::transparent);
    turned.origin = pixels.topLeft();
    {
        QPainter upright(&turned.image);
        upright.setRenderHints(painter.renderHints());
        ++drawingUpright_;
        paintBody(upright, layer, state,
                  QTransform::fromScale(turned.scale, turned.scale) *
                      QTransform::fromTranslate(-pixels.x(), -pixels.y()),
                  1.0, true);
        --drawingUpright_;
    }
    turned.inked = inkedBands(turned.image);
    turned.drawn = true;
    return true;
}

} // namespace velmora::qt
