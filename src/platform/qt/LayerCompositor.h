#pragma once

#include "platform/qt/WindowBackgroundFill.h"

#include <QTransform>

#include <cstddef>
#include <vector>

class QPainter;

namespace velmora::ui {
class Layer;
class ShapeLayer;
class Window;
struct LayerState;
} // namespace velmora::ui

namespace velmora::qt {

class LayerCache;
struct TurnedLayerImage;

// Draws a layer tree with one QPainter pass, back to front: shadows, fills, contents images,
// text, shapes and gradients, sublayers in z order, borders on top; transforms about the anchor
// point, opacity multiplied down the tree per drawing operation (overlapping sublayers of a
// translucent layer are not flattened first), clipping to rounded bounds, and masks (a filled
// shape mask clips; any other mask composites through an offscreen buffer). What it can reuse
// between frames it keeps in each layer's cache. A layer that its own transform turns off the
// pixel grid (the edit-mode wiggle), opaque as a whole and without masks, is drawn from one
// upright picture of it and its sublayers at device pixels, made again only when something
// below it changes. Drawing presentation values marks every layer it visits as presented
// (drawing model values, offscreen, does not).
class LayerCompositor {
public:
    // Which values to draw: what is on screen (presentation) or what was set (model).
    enum class Values { presentation, model };

    explicit LayerCompositor(Values values = Values::presentation) : values_(values) {}

    // Draws `root` and its sublayers; the painter's origin is the root's superlayer space.
    void paint(QPainter& painter, const ui::Layer& root);
    // Draws `root`'s content and sublayers with the painter's origin at the root's bounds
    // origin: the root's own position and transform are not applied.
    void paintContents(QPainter& painter, const ui::Layer& root);
    // Fills the window's background and draws its content view's layer tree; the painter's
    // origin is the window's top left. A solid layer drawn first over exactly the window's
    // pixels goes into the same fill, and an opaque image drawn first over all of them leaves
    // it out, whenever the pixels stay the same.
    void paintWindow(QPainter& painter, const ui::Window& window);

    // Test seam: draws turned layers piece by piece, as the reference their pictures must match.
    void setDrawsTurnedLayersDirectlyForTesting(bool direct) { turnedDirectly_ = direct; }

private:
    void paintLayer(QPainter& painter, const ui::Layer& layer, const QTransform& parent,
                    double parentOpacity, bool ownGeometry);
    // The layer's fill, contents, own drawing, sublayers and border, at `world`.
    void paintBody(QPainter& painter, const ui::Layer& layer, const ui::LayerState& state,
                   const QTransform& world, double opacity, bool clipToMask);
    void paintThroughMask(QPainter& painter, const ui::Layer& layer, const ui::LayerState& state,
                          const QTransform& world, double opacity);
    void paintShadow(QPainter& painter, const ui::Layer& layer, const ui::LayerState& state,
                     const QTransform& world, double opacity);
    void paintContentsImage(QPainter& painter, const ui::Layer& layer, LayerCache& cache,
                            const QRectF& box, const QTransform& world);
    void paintOwnDrawing(QPainter& painter, const ui::Layer& layer, const QRectF& box);
    // Draws a layer that its own transform turns from one upright picture of it and its
    // sublayers; false (and nothing drawn) where the picture would not show the same pixels.
    bool paintTurned(QPainter& painter, const ui::Layer& layer, const ui::LayerState& state,
                     const QTransform& world, double opacity);
    bool drawUpright(const QPainter& painter, const ui::Layer& layer, const ui::LayerState& state,
                     TurnedLayerImage& turned);

    Values values_ = Values::presentation;
    WindowBackgroundFill backgroundFill_;
    // While a window is drawn: the layer whose background its first fill already holds.
    const ui::Layer* foldedBackground_ = nullptr;
    // Sublayers sorted by z, one list per depth of the tree, reused from frame to frame.
    std::vector<std::vector<const ui::Layer*>> zOrder_;
    std::size_t depth_ = 0;
    // Above 0 while a turned layer's picture is drawn: nothing below it makes its own.
    int drawingUpright_ = 0;
    bool turnedDirectly_ = false;
};

} // namespace velmora::qt
