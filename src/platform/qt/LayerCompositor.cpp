/*
 * Draws a tree of layers with a QPainter, parents before their sublayers. paint and paintContents
 * enter paintLayer, which settles a layer's state, opacity and transform, draws the shadow and
 * then hands over to paintThroughMask, paintTurned or paintBody. paintBody draws the layer itself
 * and calls paintLayer again for the sublayers. Transform and opacity travel down as arguments and
 * are set afresh on the painter, so a layer need not undo them. Images and paths that are costly
 * to make stay in each layer's LayerCache, beside the revision, size or source they were made
 * from.
 */
#include "platform/qt/LayerCompositor.h"

#include "platform/qt/LayerCache.h"
#include "platform/qt/LayerGeometry.h"
#include "platform/qt/QtConversions.h"
#include "platform/qt/QtImage.h"
#include "platform/qt/TextLayerPainter.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/TextLayer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmora::qt {
namespace {

// The result has Qt's default odd-even rule; paintBody and paintOwnDrawing set the shape's own
// rule on it afterwards.
QPainterPath toQPainterPath(const ui::Path& path) {
    QPainterPath result;
    for (const auto& e : path.elements()) {
        switch (e.type) {
        case ui::Path::ElementType::moveTo:
            result.moveTo(e.points[0].x, e.points[0].y);
            break;
        case ui::Path::ElementType::lineTo:
            result.lineTo(e.points[0].x, e.points[0].y);
            break;
        case ui::Path::ElementType::curveTo:
            result.cubicTo(e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y,
                           e.points[2].x, e.points[2].y);
            break;
        case ui::Path::ElementType::closeSubpath:
            result.closeSubpath();
            break;
        }
    }
    return result;
}

// The layer's own transform turns it off the pixel grid: its superlayer's space is upright.
bool turnsOnItsOwn(const QTransform& parent, const QTransform& world) {
    // Qt orders the transform types by complexity, so `<= TxScale` means translation and scaling
    // at most. In a turned subtree this holds for the topmost turned layer; the layers below it
    // already have a turned parent.
    return parent.type() <= QTransform::TxScale &&
           (world.type() == QTransform::TxRotate || world.type() == QTransform::TxShear);
}

// Looks at the backing directly, because cacheOf would make a cache for a layer that has none.
void releaseTurnedImage(const ui::Layer& layer) {
    if (auto* cache = dynamic_cast<LayerCache*>(layer.backing()); cache && cache->turned) {
        cache->turned.reset();
    }
}

// A filled shape with nothing else to draw: as a mask it is a clip path.
const ui::ShapeLayer* clipShapeOf(const ui::Layer& mask) {
    const auto* shape = dynamic_cast<const ui::ShapeLayer*>(&mask);
    // A clip keeps or drops, while a mask weighs by alpha: a fill with alpha 0.5 must halve the
    // layer, which a clip cannot do. So whatever could add coverage beyond the path or weaken it
    // gives null here, and paintLayer takes paintThroughMask instead.
    if (shape == nullptr || shape->isHidden() || shape->hasAnimations() ||
        !shape->sublayers().empty() || shape->mask() || shape->contents() ||
        shape->backgroundColor() || shape->shadowOpacity() > 0 || shape->opacity() < 1 ||
        shape->borderWidth() > 0 || !shape->fillColor() || shape->fillColor()->alpha < 1) {
        return nullptr;
    }
    // A visible stroke covers pixels outside the filled path.
    if (shape->strokeColor() && shape->strokeColor()->alpha > 0 && shape->lineWidth() > 0) {
        return nullptr;
    }
    return shape;
}

// True when every pixel of a premultiplied image is opaque.
bool isOpaque(const QImage& image) {
    // Reads pixels as 32-bit words with alpha in the top byte, so the image must be in such a
    // format. It stops at the first pixel that is not opaque.
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((row[x] >> 24) != 0xFF) {
                return false;
            }
        }
    }
    return true;
}

// Three box passes over the alpha channel approximate a Gaussian blur of deviation `sigma`.
void blurAlpha(QImage& image, double sigma) {
    // At least 1, so the window is 3 pixels or wider: even the smallest sigma blurs visibly.
    // paintShadow skips the call for very small ones.
    const int radius = std::max(1, static_cast<int>(std::lround(sigma)));
    const int w = image.width();
    const int h = image.height();
    // Holds the results of one row or column until it is finished, since the running sum still
    // reads the unblurred values.
    std::vector<int> line(static_cast<std::size_t>(std::max(w, h)));
    auto alpha = [&](int x, int y) -> uchar& {
        return image.scanLine(y)[x * 4 + 3]; // ARGB32 little-endian: alpha is the last byte
    };
    const int window = 2 * radius + 1;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            // Starts as the window around pixel 0; positions outside the image count as
            // transparent, so the edges fade.
            int sum = 0;
            for (int x = -radius; x <= radius; ++x) {
                sum += (x >= 0 && x < w) ? alpha(x, y) : 0;
            }
            for (int x = 0; x < w; ++x) {
                line[static_cast<std::size_t>(x)] = sum / window;
                // The window slides by adding the pixel that enters and taking off the one that
                // leaves, so the cost does not grow with the radius. With radius 1, the row 0 0
                // 255 0 0 becomes 0 85 85 85 0 after one pass.
                const int out = x - radius;
                const int in = x + radius + 1;
                sum += (in < w ? alpha(in, y) : 0) - (out >= 0 ? alpha(out, y) : 0);
            }
            for (int x = 0; x < w; ++x) {
                alpha(x, y) = static_cast<uchar>(line[static_cast<std::size_t>(x)]);
            }
        }
        // The same over the columns, on the rows' results: a box blur splits into the two
        // directions.
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int y = -radius; y <= radius; ++y) {
                sum += (y >= 0 && y < h) ? alpha(x, y) : 0;
            }
            for (int y = 0; y < h; ++y) {
                line[static_cast<std::size_t>(y)] = sum / window;
                const int out = y - radius;
                const int in = y + radius + 1;
                sum += (in < h ? alpha(x, in) : 0) - (out >= 0 ? alpha(x, out) : 0);
            }
            for (int y = 0; y < h; ++y) {
                alpha(x, y) = static_cast<uchar>(line[static_cast<std::size_t>(y)]);
            }
        }
    }
}

} // namespace

// The painter's transform and opacity at the call are the starting values for the root, so a
// caller can place or fade the whole tree with them.
void LayerCompositor::paint(QPainter& painter, const ui::Layer& root) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintLayer(painter, root, painter.worldTransform(), painter.opacity(), true);
}

// The root's own transform is left out: its coordinates are taken to be the painter's. Its
// opacity, shadow and mask still count, and its sublayers are placed as usual.
void LayerCompositor::paintContents(QPainter& painter, const ui::Layer& root) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintLayer(painter, root, painter.worldTransform(), painter.opacity(), false);
}

void LayerCompositor::paintWindow(QPainter& painter, const ui::Window& window) {
    const base::Rect frame = window.frame();
    const WindowBackgroundFill::Plan background =
        backgroundFill_.plan(painter, window, values_ == Values::presentation);
    if (background.color) {
        painter.save();
        // Source replaces the pixels, alpha included. Blending a translucent colour would let what
        // was there before show through.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRectF(0, 0, frame.width(), frame.height()), *background.color);
        painter.restore();
    }
    // While this is set, paintBody leaves out that layer's background colour. It is cleared after
    // the paint so that a later call draws the colour again.
    foldedBackground_ = background.foldedLayer;
    paint(painter, window.contentView()->layer());
    foldedBackground_ = nullptr;
}

void LayerCompositor::paintLayer(QPainter& painter, const ui::Layer& layer,
                                 const QTransform& parent, double parentOpacity, bool ownGeometry) {
    // Comes before the early returns, so a hidden or fully transparent layer is marked too; its
    // sublayers are not reached.
    layer.markPresented();
    if (layer.isHidden()) {
        return;
    }
    // Storage for drawnState to fill. It lives as long as `state`, which may refer to it.
    ui::LayerState presented;
    const ui::LayerState& state = drawnState(layer, values_ == Values::presentation, presented);
    // Opacity is multiplied down the tree: 0.5 inside 0.5 draws at 0.25. At zero the whole subtree
    // can be left out, since no sublayer could raise it again.
    const double opacity = parentOpacity * std::clamp(state.opacity, 0.0, 1.0);
    if (opacity <= 0) {
        return;
    }
    // Qt applies the left factor first: from the layer to its superlayer, then on to the painter's
    // space.
    const QTransform world = ownGeometry ? localTransform(state) * parent : parent;
    // Not while a picture of a turned layer is being drawn, where the content is upright already,
    // and not with a mask, which has its own path below.
    const bool turned = drawingUpright_ == 0 && !layer.mask() && turnsOnItsOwn(parent, world);
    // A layer that no longer turns gives its picture back here instead of holding the memory.
    if (!turned) {
        releaseTurnedImage(layer);
    }
    // Goes first, so that it lies under the layer, and outside paintBody's clips, so that
    // masksToBounds does not cut off the layer's own shadow.
    if (state.shadowOpacity > 0 && state.shadowColor.alpha > 0) {
        paintShadow(painter, layer, state, world, opacity);
    }
    if (layer.mask() && clipShapeOf(*layer.mask()) == nullptr) {
        paintThroughMask(painter, layer, state, world, opacity);
        return;
    }
    // When paintTurned answers false, the layer is drawn directly like an upright one.
    if (turned && !turnedDirectly_ && paintTurned(painter, layer, state, world, opacity)) {
        return;
    }
    paintBody(painter, layer, state, world, opacity, true);
}

// Draws from the bottom up: background, contents, own drawing, sublayers, border. paintThroughMask
// passes `clipToMask` as false because it applies the mask itself, and paintShadow calls this to
// get the layer's outline.
void LayerCompositor::paintBody(QPainter& painter, const ui::Layer& layer,
                                const ui::LayerState& state, const QTransform& world,
                                double opacity, bool clipToMask) {
    const QRectF box = boxOf(state);
    const ui::ShapeLayer* mask = clipToMask && layer.mask() ? clipShapeOf(*layer.mask()) : nullptr;
    const bool clips = layer.masksToBounds() || mask != nullptr;
    // The clip is what must be undone for the layers that follow, so a layer without one is spared
    // the save and restore.
    if (clips) {
        painter.save();
    }
    // Must come before the clips below, which are given in the layer's coordinates.
    painter.setWorldTransform(world);
    painter.setOpacity(opacity);

    const double radius = clampedRadius(box, state.cornerRadius);
    // The clips hold for the layer's own drawing too: rounded corners cut its contents.
    if (layer.masksToBounds()) {
        if (radius > 0) {
            QPainterPath shape;
            shape.addRoundedRect(box, radius, radius);
            painter.setClipPath(shape, Qt::IntersectClip);
        } else {
            painter.setClipRect(box, Qt::IntersectClip);
        }
    }
    if (mask != nullptr) {
        const ui::ShapeLayer* shape = mask;
        // The path is kept in the mask's own cache, under the mask's revision. A new cache starts
        // with a revision of all ones, which makes the first use build the path.
        LayerCache& maskCache = cacheOf(*shape);
        if (maskCache.shapeRevision != shape->contentRevision()) {
            maskCache.shapePath = toQPainterPath(shape->path());
            maskCache.shapeRevision = shape->contentRevision();
        }
        // A mask used as a clip does not pass through paintLayer, so it is marked here.
        if (values_ == Values::presentation) {
            mask->markPresented();
        }
        // The model state is enough, because clipShapeOf turns down a mask with animations. map
        // returns a new path, so the fill rule set next does not touch the cached one.
        // IntersectClip keeps the bounds clip set above.
        QPainterPath clip = localTransform(shape->modelState()).map(maskCache.shapePath);
        clip.setFillRule(shape->fillRule() == ui::ShapeLayer::FillRule::evenOdd ? Qt::OddEvenFill
                                                                                : Qt::WindingFill);
        painter.setClipPath(clip, Qt::IntersectClip);
    }

    if (state.backgroundColor && state.backgroundColor->alpha > 0 && &layer != foldedBackground_) {
        if (radius > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(toQColor(*state.backgroundColor));
            painter.drawRoundedRect(box, radius, radius);
        } else {
            painter.fillRect(box, toQColor(*state.backgroundColor));
        }
    }
    if (layer.contents()) {
        paintContentsImage(painter, layer, cacheOf(layer), box, world);
    }
    paintOwnDrawing(painter, layer, box);

    const auto& sublayers = layer.sublayers();
    // With every z position at 0 the sublayers are in drawing order already, and the sorting is
    // left out.
    const bool ordered = std::all_of(sublayers.begin(), sublayers.end(),
                                     [](const auto& s) { return s->zPosition() == 0; });
    if (ordered) {
        for (const auto& sublayer : sublayers) {
            paintLayer(painter, *sublayer, world, opacity, true);
        }
    } else {
        // One list for each level of nesting, kept between calls so that sorting does not allocate
        // anew each time.
        if (zOrder_.size() <= depth_) {
            zOrder_.resize(depth_ + 1);
        }
        std::vector<const ui::Layer*>& order = zOrder_[depth_];
        order.clear();
        for (const auto& sublayer : sublayers) {
            order.push_back(sublayer.get());
        }
        // Stable, so sublayers with equal z keep their order: z values 1, 0, 1 draw the second,
        // then the first, then the third.
        std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
            return a->zPosition() < b->zPosition();
        });
        // Raised before the recursion, so that a sublayer that sorts its own sublayers takes the
        // next list and leaves this one alone.
        ++depth_;
        // Index, not iterator: a deeper level may grow the list of lists.
        for (std::size_t i = 0; i < zOrder_[depth_ - 1].size(); ++i) {
            paintLayer(painter, *zOrder_[depth_ - 1][i], world, opacity, true);
        }
        --depth_;
    }

    if (state.borderWidth > 0 && state.borderColor.alpha > 0) {
        // The sublayers have left their own transform and opacity on the painter.
        painter.setWorldTransform(world);
        painter.setOpacity(opacity);
        // Qt centres a stroke on its line, so the line moves in by half the width to keep the
        // border inside the bounds. Width 2 and radius 8 give an inset of 1 and a line radius of
        // 7, and the outer edge has radius 8 again.
        const double inset = state.borderWidth / 2;
        const QRectF line = box.adjusted(inset, inset, -inset, -inset);
        const double lineRadius = std::max(0.0, radius - inset);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(toQColor(state.borderColor), state.borderWidth));
        if (lineRadius > 0) {
            painter.drawRoundedRect(line, lineRadius, lineRadius);
        } else {
            painter.drawRect(line);
        }
    }
    if (clips) {
        painter.restore();
    }
}

// Draws the layer and its mask into two buffers that cover the same device pixels, multiplies the
// one by the other's alpha and draws the result. The buffers cover just the part of the mask's box
// that lies on the device, since outside the mask nothing shows.
void LayerCompositor::paintThroughMask(QPainter& painter, const ui::Layer& layer,
                                       const ui::LayerState& state, const QTransform& world,
                                       double opacity) {
    const ui::Layer& mask = *layer.mask();
    const double dpr = painter.device()->devicePixelRatioF();
    const QTransform deviceWorld = world * QTransform::fromScale(dpr, dpr);
    const ui::LayerState maskState = mask.modelState();
    const QRectF maskArea = localTransform(maskState).mapRect(boxOf(maskState));
    // A paint device's width and height are in device pixels.
    const QRect deviceArea = deviceWorld.mapRect(maskArea).toAlignedRect().intersected(
        QRect(0, 0, painter.device()->width(), painter.device()->height()));
    // Nothing to draw, but the mask still counts as presented.
    if (deviceArea.isEmpty()) {
        if (values_ == Values::presentation) {
            mask.markPresented();
        }
        return;
    }
    LayerCache& cache = cacheOf(layer);
    for (QImage* buffer : {&cache.maskedContent, &cache.maskCoverage}) {
        // The buffers are kept between frames and made anew when the size changes; otherwise
        // clearing them is enough.
        if (buffer->size() != deviceArea.size()) {
            *buffer = QImage(deviceArea.size(), QImage::Format_ARGB32_Premultiplied);
            // Dots per inch to dots per metre, so that text laid out for the buffer gets the size
            // it has on the device: 96 gives 960000 / 254 = 3779.
            buffer->setDotsPerMeterX(painter.device()->logicalDpiX() * 10000 / 254);
            buffer->setDotsPerMeterY(painter.device()->logicalDpiY() * 10000 / 254);
        }
        buffer->fill(Qt::transparent);
    }
    // Moves the area's top left corner to the buffer's origin.
    const QTransform shifted =
        deviceWorld * QTransform::fromTranslate(-deviceArea.x(), -deviceArea.y());
    {
        QPainter content(&cache.maskedContent);
        content.setRenderHints(painter.renderHints());
        // Full opacity here: the layer's own is applied once, when the finished buffer is drawn.
        paintBody(content, layer, state, shifted, 1.0, false);
        QPainter coverage(&cache.maskCoverage);
        coverage.setRenderHints(painter.renderHints());
        // The mask is placed in the layer's coordinates, as a sublayer would be.
        paintLayer(coverage, mask, shifted, 1.0, true);
        coverage.end();
        // Both buffers share origin and size, so the mask goes on pixel for pixel, without the
        // transform that paintBody left behind.
        content.setWorldTransform(QTransform());
        content.setOpacity(1);
        // Keeps the content and multiplies it by the mask's alpha: 0.8 under a mask of 0.5 becomes
        // 0.4.
        content.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        content.drawImage(0, 0, cache.maskCoverage);
    }
    painter.save();
    painter.setWorldTransform(QTransform());
    painter.setOpacity(opacity);
    // The painter still scales by the device pixel ratio under an identity transform, so the area
    // is divided by it: device pixel 30 at ratio 2 is drawn at 15.
    painter.drawImage(QRectF(deviceArea.x() / dpr, deviceArea.y() / dpr, deviceArea.width() / dpr,
                             deviceArea.height() / dpr),
                      cache.maskedContent);
    painter.restore();
}

// Bakes the shadow, without its offset and opacity, into an image at device resolution and draws
// that under the layer. The image is kept until something it was baked from changes.
void LayerCompositor::paintShadow(QPainter& painter, const ui::Layer& layer,
                                  const ui::LayerState& state, const QTransform& world,
                                  double opacity) {
    const double dpr = painter.device()->devicePixelRatioF();
    const double scale = deviceScale(world * QTransform::fromScale(dpr, dpr));
    const auto& path = layer.shadowPath();
    QRectF area = boxOf(state);
    // A shadow path stands in for the layer's outline, so the layer need not be drawn for it; a
    // path without a bounding box casts no shadow.
    if (path) {
        const auto box = path->boundingBox();
        if (!box) {
            return;
        }
        area = QRectF(box->origin.x, box->origin.y, box->size.width, box->size.height);
    }
    if (area.isEmpty()) {
        return;
    }
    // The deviation is half the shadow radius, in device pixels: radius 8 at scale 2 gives 8.
    const double sigma = std::max(0.0, state.shadowRadius) * scale / 2;
    // Three box passes spread the edge by three times the rounded sigma, which is at most 3 *
    // sigma + 1.5, so the extra 2 covers the rounding. Sigma 8 gives a pad of 26.
    const int pad = static_cast<int>(std::ceil(3 * sigma)) + 2;
    LayerCache& cache = cacheOf(layer);
    const QColor color = toQColor(state.shadowColor);
    // Sublayers and animations shape the outline without being among the values compared, so with
    // either the shadow is baked each time. Offset and opacity are not compared, because they are
    // applied when the image is drawn.
    const bool reusable = layer.sublayers().empty() && !layer.hasAnimations() &&
                          cache.shadowRevision == layer.contentRevision() &&
                          cache.shadowScale == scale && cache.shadowRadius == state.shadowRadius &&
                          cache.shadowColor == color && cache.shadowPath == path &&
                          !cache.shadowImage.isNull();
    if (!reusable) {
        // An area 100 wide at scale 2 with a pad of 26 takes 200 + 52 = 252 pixels.
        const QSize size(static_cast<int>(std::ceil(area.width() * scale)) + 2 * pad,
                         static_cast<int>(std::ceil(area.height() * scale)) + 2 * pad);
        QImage coverage(size, QImage::Format_ARGB32_Premultiplied);
        coverage.setDotsPerMeterX(painter.device()->logicalDpiX() * 10000 / 254);
        coverage.setDotsPerMeterY(painter.device()->logicalDpiY() * 10000 / 254);
        coverage.fill(Qt::transparent);
        const QTransform toCoverage = QTransform::fromTranslate(-area.x(), -area.y()) *
                                      QTransform::fromScale(scale, scale) *
                                      QTransform::fromTranslate(pad, pad);
        {
            QPainter p(&coverage);
            p.setRenderHints(painter.renderHints());
            if (path) {
                p.setWorldTransform(toCoverage);
                // The colour does not matter: the tint below keeps just the alpha.
                p.fillPath(toQPainterPath(*path), Qt::black);
            } else {
                ui::LayerState solid = state;
                solid.shadowOpacity = 0;
                paintBody(p, layer, solid, toCoverage, 1.0, true);
            }
        }
        // Below this the blur would be too strong, as its radius is at least one pixel, so the
        // edge stays sharp.
        if (sigma > 0.25) {
            blurAlpha(coverage, sigma);
        }
        {
            QPainter tint(&coverage);
            // SourceIn takes the colour from the fill and the coverage from the image. It has to
            // follow the blur, which changes alpha alone and leaves the colour channels behind.
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(coverage.rect(), color);
        }
        cache.shadowImage = std::move(coverage);
        cache.shadowRevision = layer.contentRevision();
        cache.shadowScale = scale;
        cache.shadowRadius = state.shadowRadius;
        cache.shadowColor = color;
        cache.shadowPath = path;
    }
    painter.save();
    // Read from the left: take off the pad, go from device pixels back to the layer's units, move
    // to the area plus the offset, then on to the painter. Image pixel (pad, pad) so lands on the
    // area's corner, shifted by the offset.
    painter.setWorldTransform(QTransform::fromTranslate(-pad, -pad) *
                              QTransform::fromScale(1 / scale, 1 / scale) *
                              QTransform::fromTranslate(area.x() + state.shadowOffset.width,
                                                        area.y() + state.shadowOffset.height) *
                              world);
    painter.setOpacity(opacity * std::clamp(state.shadowOpacity, 0.0, 1.0));
    painter.drawImage(0, 0, cache.shadowImage);
    painter.restore();
}

// Has three ways to draw: the image itself when it fits pixel for pixel, a scaled copy from the
// cache, or Qt's scaling on the fly.
void LayerCompositor::paintContentsImage(QPainter& painter, const ui::Layer& layer,
                                         LayerCache& cache, const QRectF& box,
                                         const QTransform& world) {
    const auto& image = layer.contents();
    // Comparing pointers is enough: the cache shares ownership of the image, so its address cannot
    // pass to another one meanwhile.
    if (cache.contentsSource != image) {
        cache.contentsSource = image;
        cache.contentsImage = QtImage::wrap(*image);
        if (isOpaque(cache.contentsImage)) {
            // The same bits read as opaque pixels: Qt copies them instead of blending.
            cache.contentsImage =
                QImage(cache.contentsImage.constBits(), image->width(), image->height(),
                       cache.contentsImage.bytesPerLine(), QImage::Format_RGB32);
        }
        // The copy belongs to the previous image; a new one of the same size would otherwise show
        // the old picture.
        cache.scaledContents = QImage();
        cache.scaledIsCurrent = false;
        cache.requestedSize = QSize();
    }
    const QRectF target = contentsRect(layer, box);
    if (target.isEmpty()) {
        return;
    }
    const double dpr = painter.device()->devicePixelRatioF();
    const QTransform deviceWorld = world * QTransform::fromScale(dpr, dpr);
    // A turned or mirrored layer cannot be copied pixel for pixel and takes the general drawImage
    // at the end.
    if (deviceWorld.type() <= QTransform::TxScale && deviceWorld.m11() > 0 &&
        deviceWorld.m22() > 0) {
        // Axis-aligned: blit device pixels, from a copy scaled once for this size.
        const QRect copied = snappedPixels(deviceWorld.mapRect(target));
        const QPoint origin = copied.topLeft();
        const QSize pixels = copied.size();
        if (pixels.isEmpty()) {
            return;
        }
        // Stays null for a size seen for the first time. At a steady 64x64 the first frame scales
        // on the fly, the second makes the copy and the third reuses it; a size that changes with
        // each frame makes no copies.
        const QImage* source = nullptr;
        if (pixels == cache.contentsImage.size()) {
            source = &cache.contentsImage;
        } else if (cache.scaledIsCurrent && cache.scaledContents.size() == pixels) {
            source = &cache.scaledContents;
        } else if (cache.requestedSize == pixels || drawingUpright_ > 0) {
            // The same size two frames running, or drawn into a picture that is kept: worth a
            // scaled copy.
            cache.scaledContents =
                cache.contentsImage.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            cache.scaledIsCurrent = true;
            source = &cache.scaledContents;
        }
        // Noted after the choice above, which compares with the size of the previous call.
        cache.requestedSize = pixels;
        if (source != nullptr) {
            // Makes one painter unit one device pixel, the unit of `origin`.
            painter.setWorldTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
            // Pixel for pixel there is nothing to smooth, and the hint would send the copy down
            // Qt's slower transformed path.
            const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.drawImage(origin, *source);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
            // Put back because paintOwnDrawing follows and relies on the layer's transform.
            painter.setWorldTransform(world);
            return;
        }
    }
    painter.drawImage(target, cache.contentsImage);
}

// Draws what the layer's class adds to the common parts: text, a shape or a gradient. A layer of
// another class adds nothing.
void LayerCompositor::paintOwnDrawing(QPainter& painter, const ui::Layer& layer,
                                      const QRectF& box) {
    if (const auto* text = dynamic_cast<const ui::TextLayer*>(&layer)) {
        if (!text->string().empty() && box.width() > 0 && box.height() > 0) {
            TextLayerPainter::paint(painter, *text, cacheOf(layer), box);
        }
        return;
    }
    if (const auto* shape = dynamic_cast<const ui::ShapeLayer*>(&layer)) {
        if (shape->path().isEmpty()) {
            return;
        }
        LayerCache& cache = cacheOf(layer);
        if (cache.shapeRevision != shape->contentRevision()) {
            cache.shapePath = toQPainterPath(shape->path());
            cache.shapeRevision = shape->contentRevision();
        }
        // Set at each draw, since a path fresh from toQPainterPath has the default rule.
        cache.shapePath.setFillRule(shape->fillRule() == ui::ShapeLayer::FillRule::evenOdd
                                        ? Qt::OddEvenFill
                                        : Qt::WindingFill);
        // The fill goes before the stroke, so that the inner half of the stroke stays visible.
        if (shape->fillColor() && shape->fillColor()->alpha > 0) {
            painter.fillPath(cache.shapePath, toQColor(*shape->fillColor()));
        }
        if (shape->strokeColor() && shape->strokeColor()->alpha > 0 && shape->lineWidth() > 0) {
            QPen pen(toQColor(*shape->strokeColor()), shape->lineWidth());
            // Cap and join are both set in full, because QPen's defaults are a square cap and a
            // bevel join.
            switch (shape->lineCap()) {
            case ui::ShapeLayer::LineCap::butt:
                pen.setCapStyle(Qt::FlatCap);
                break;
            case ui::ShapeLayer::LineCap::round:
                pen.setCapStyle(Qt::RoundCap);
                break;
            case ui::ShapeLayer::LineCap::square:
                pen.setCapStyle(Qt::SquareCap);
                break;
            }
            switch (shape->lineJoin()) {
            case ui::ShapeLayer::LineJoin::miter:
                pen.setJoinStyle(Qt::MiterJoin);
                break;
            case ui::ShapeLayer::LineJoin::round:
                pen.setJoinStyle(Qt::RoundJoin);
                break;
            case ui::ShapeLayer::LineJoin::bevel:
                pen.setJoinStyle(Qt::BevelJoin);
                break;
            }
            painter.strokePath(cache.shapePath, pen);
        }
        return;
    }
    if (const auto* gradient = dynamic_cast<const ui::GradientLayer*>(&layer)) {
        const auto& colors = gradient->colors();
        if (colors.empty()) {
            return;
        }
        const base::Point s = gradient->startPoint();
        const base::Point e = gradient->endPoint();
        // The end points are fractions of the box: with x 10 and width 200, a start of 0.25 lies
        // at 60.
        QLinearGradient fill(box.x() + s.x * box.width(), box.y() + s.y * box.height(),
                             box.x() + e.x * box.width(), box.y() + e.y * box.height());
        const auto& locations = gradient->locations();
        for (std::size_t i = 0; i < colors.size(); ++i) {
            // Locations count when there is one for each colour; otherwise the colours are spread
            // evenly, three of them at 0, 0.5 and 1. A single colour sits at 0, which avoids
            // dividing by zero.
            const double at =
                locations.size() == colors.size()
                    ? locations[i]
                    : (colors.size() < 2
                           ? 0.0
                           : static_cast<double>(i) / static_cast<double>(colors.size() - 1));
            // QGradient accepts positions from 0 to 1 and ignores others, so a location outside is
            // moved to the nearer end.
            fill.setColorAt(std::clamp(at, 0.0, 1.0), toQColor(colors[i]));
        }
        painter.fillRect(box, fill);
    }
}

} // namespace velmora::qt
