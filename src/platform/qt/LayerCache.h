#pragma once

#include "platform/qt/TurnedLayerImage.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayerBacking.h"
#include "platform/ui/Path.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QStaticText>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::ui {
class Image;
}

namespace velmora::qt {

// What the compositor keeps with one layer between frames, so that a still frame costs no text
// layout, no image scaling and no shadow blur. Each part remembers what it was made from.
class LayerCache final : public ui::LayerBacking {
public:
    // Laid-out lines of a text layer, ready to draw.
    struct TextLine {
        QPointF origin; // top left of the line box
        QStaticText text;
    };
    std::uint64_t textRevision = ~std::uint64_t{0};
    double textDpi = 0;
    double textBoxWidth = -1;
    double textBoxHeight = -1;
    QFont textFont;
    std::vector<TextLine> textLines;
    bool textOverflows = false; // some line reaches outside the bounds: clip when drawing

    // The contents image as Qt sees it, and a copy scaled to the pixel size it was last drawn at.
    std::shared_ptr<const ui::Image> contentsSource;
    QImage contentsImage;
    QImage scaledContents;
    QSize requestedSize; // the pixel size asked for in the last frame
    bool scaledIsCurrent = false;

    // A shape layer's path in Qt's form.
    std::uint64_t shapeRevision = ~std::uint64_t{0};
    QPainterPath shapePath;

    // The blurred, coloured shadow and what it was baked for.
    QImage shadowImage;
    std::uint64_t shadowRevision = ~std::uint64_t{0};
    double shadowScale = 0;
    double shadowRadius = -1;
    QColor shadowColor;
    std::optional<ui::Path> shadowPath;

    // Reused buffers for drawing the layer through a mask.
    QImage maskedContent;
    QImage maskCoverage;

    // The layer and its sublayers as one upright picture, while the layer is turned.
    std::unique_ptr<TurnedLayerImage> turned;
};

// The layer's cache, made on first use.
inline LayerCache& cacheOf(const ui::Layer& layer) {
    if (auto* cache = dynamic_cast<LayerCache*>(layer.backing())) {
        return *cache;
    }
    layer.setBacking(std::make_unique<LayerCache>());
    return static_cast<LayerCache&>(*layer.backing());
}

} // namespace velmora::qt
