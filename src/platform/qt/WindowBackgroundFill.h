#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

#include <optional>

namespace velmora::ui {
class Layer;
class Window;
} // namespace velmora::ui

namespace velmora::qt {

// Chooses the fill a window's frame starts with. A window's backdrop is often one layer over
// the whole window, drawn first, and filling the background under it passes over every pixel
// once more: under an opaque image that covers the window the fill is left out, and a solid
// colour and the background become one fill of the colour they leave together, whenever the
// pixels stay exactly the same. Main thread, one per compositor.
class WindowBackgroundFill {
public:
    struct Plan {
        // Drawn over the window's area with the source composition mode; none when an opaque
        // image drawn first covers every pixel of it.
        std::optional<QColor> color;
        // The layer whose background `color` already holds, or none.
        const ui::Layer* foldedLayer = nullptr;
    };

    // The fill for `window`'s frame drawn through `painter`, its layers read at their
    // presentation values when `presentation` holds.
    Plan plan(const QPainter& painter, const ui::Window& window, bool presentation);

private:
    // The colour one source fill needs to leave what a fill of `background` and then `layer`
    // drawn over it at `opacity` in `mode` leave on an image of `format`, found by letting Qt
    // blend them on a few pixels; none where no colour does (a translucent result does not
    // survive Qt's conversions exactly). The last answer is kept: frames ask the same again.
    std::optional<QColor> blended(QImage::Format format, const QColor& background,
                                  const QColor& layer, double opacity,
                                  QPainter::CompositionMode mode);

    struct Blend {
        QImage::Format format = QImage::Format_Invalid;
        QColor background;
        QColor layer;
        double opacity = -1;
        QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
        bool operator==(const Blend&) const = default;
    };
    Blend lastBlend_;
    std::optional<QColor> lastResult_;
};

} // namespace velmora::qt
