#include "platform/qt/WindowBackgroundFill.h"

#include "platform/qt/LayerCache.h"
#include "platform/qt/LayerGeometry.h"
#include "platform/qt/QtConversions.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/TextLayer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QPaintEngine>

#include <algorithm>

namespace velmora::qt {
namespace {

// Deep enough for a window's root and the backdrop views above it.
constexpr int kMostLevels = 8;

// The format of the image the painter draws into, also when it draws a widget into its
// backing store; none for anything Qt's raster engine does not draw.
std::optional<QImage::Format> targetFormat(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster) {
        return std::nullopt;
    }
    const QPaintDevice* device = engine->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) {
        return std::nullopt;
    }
    const QImage::Format format = static_cast<const QImage*>(device)->format();
    if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_RGB32) {
        return std::nullopt;
    }
    return format;
}

// True when the layer draws something of its own besides its background and border.
bool drawsOwnContent(const ui::Layer& layer) {
    return layer.contents() != nullptr || dynamic_cast<const ui::TextLayer*>(&layer) ||
           dynamic_cast<const ui::ShapeLayer*>(&layer) ||
           dynamic_cast<const ui::GradientLayer*>(&layer);
}

// True when the layer's contents image, as the compositor last read it, has no translucent
// pixel, so that it replaces whatever it is drawn over.
bool hasOpaqueContents(const ui::Layer& layer) {
    const auto* cache = dynamic_cast<const LayerCache*>(layer.backing());
    return cache != nullptr && layer.contents() != nullptr &&
           cache->contentsSource == layer.contents() &&
           cache->contentsImage.format() == QImage::Format_RGB32;
}

// True when the layer's contents, drawn with `toDevice`, cover every pixel of `pixels`, both
// where a scaled drawing reaches and where a pixel-for-pixel copy lands.
bool contentsCover(const ui::Layer& layer, const QRectF& box, const QTransform& toDevice,
                   const QRect& pixels) {
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() <= 0 || toDevice.m22() <= 0) {
        return false;
    }
    const QRectF drawn = toDevice.mapRect(contentsRect(layer, box));
    return drawn.contains(QRectF(pixels)) && snappedPixels(drawn).contains(pixels);
}

// The sublayer drawn first: the lowest z, the earliest of equals.
const ui::Layer* firstDrawnSublayer(const ui::Layer& layer) {
    const auto& sublayers = layer.sublayers();
    const auto first =
        std::min_element(sublayers.begin(), sublayers.end(), [](const auto& a, const auto& b) {
            return a->zPosition() < b->zPosition();
        });
    return first == sublayers.end() ? nullptr : first->get();
}

} // namespace

WindowBackgroundFill::Plan WindowBackgroundFill::plan(const QPainter& painter,
                                                      const ui::Window& window, bool presentation) {
    const Plan plain{toQColor(window.backgroundColor()), nullptr};
    const std::optional<QImage::Format> format = targetFormat(painter);
    // Under a painter's own opacity the background fill blends with what was there before.
    if (!format || painter.opacity() < 1 || window.contentView() == nullptr) {
        return plain;
    }
    const double dpr = painter.device()->devicePixelRatioF();
    const QTransform toDevice = QTransform::fromScale(dpr, dpr);
    const base::Rect frame = window.frame();
    const std::optional<QRect> windowPixels = exactPixelRect(
        painter.worldTransform() * toDevice, QRectF(0, 0, frame.width(), frame.height()));
    if (!windowPixels) {
        return plain;
    }
    // Down the chain of layers drawn first, as the compositor will draw them, until one
    // draws: a plain fill of exactly the window's pixels, or an opaque image over all of them.
    const ui::Layer* layer = &window.contentView()->layer();
    QTransform world = painter.worldTransform();
    double opacity = painter.opacity();
    for (int level = 0; level < kMostLevels && layer != nullptr; ++level) {
        if (layer->isHidden()) {
            return plain;
        }
        ui::LayerState presented;
        const ui::LayerState& state = drawnState(*layer, presentation, presented);
        world = localTransform(state) * world;
        opacity *= std::clamp(state.opacity, 0.0, 1.0);
        const bool shadowed = state.shadowOpacity > 0 && state.shadowColor.alpha > 0;
        if (opacity <= 0 || shadowed || layer->mask() || layer->masksToBounds()) {
            return plain;
        }
        if (state.backgroundColor && state.backgroundColor->alpha > 0) {
            const QRectF box = boxOf(state);
            if (clampedRadius(box, state.cornerRadius) > 0 ||
                exactPixelRect(world * toDevice, box) != windowPixels) {
                return plain;
            }
            const std::optional<QColor> color =
                blended(*format, *plain.color, toQColor(*state.backgroundColor), opacity,
                        painter.compositionMode());
            return color ? Plan{*color, layer} : plain;
        }
        if (layer->contents() && opacity >= 1 &&
            painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
            hasOpaqueContents(*layer) &&
            contentsCover(*layer, boxOf(state), world * toDevice, *windowPixels)) {
            return Plan{std::nullopt, nullptr};
        }
        if (drawsOwnContent(*layer)) {
            return plain;
        }
        layer = firstDrawnSublayer(*layer);
    }
    return plain;
}

std::optional<QColor> WindowBackgroundFill::blended(QImage::Format format, const QColor& background,
                                                    const QColor& layer, double opacity,
                                                    QPainter::CompositionMode mode) {
    const Blend blend{format, background, layer, opacity, mode};
    if (blend == lastBlend_) {
        return lastResult_;
    }
    // Wide enough for Qt's vector paths, which must agree with its plain ones pixel for pixel.
    QImage scratch(64, 1, format);
    {
        QPainter p(&scratch);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(scratch.rect(), background);
        p.setCompositionMode(mode);
        p.setOpacity(opacity);
        p.fillRect(scratch.rect(), layer);
    }
    const QRgb pixel = reinterpret_cast<const QRgb*>(scratch.constScanLine(0))[32];
    std::optional<QColor> result;
    if (qAlpha(pixel) == 255) {
        result = QColor(qRed(pixel), qGreen(pixel), qBlue(pixel));
    } else if (pixel == 0) {
        result = QColor(Qt::transparent);
    }
    lastBlend_ = blend;
    lastResult_ = result;
    return result;
}

} // namespace velmora::qt
