#pragma once

#include "base/Geometry.h"
#include "platform/ui/Color.h"
#include "platform/ui/ColorSpace.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace velmora::ui {
class Image;
class ImageRendering;
class Layer;
class TextLayer;
} // namespace velmora::ui

namespace velmora::presentation {

// Bakes the launcher's two soft shadows into bitmaps instead of live layer shadows: the shadow
// under each item name (the name itself stays a live text layer, drawn over it) and the
// drop-shadowed icon that follows the pointer during a drag. The launcher's view controller
// keeps one; item views ask it for their name's shadow while they are configured, and every
// render pass ends with finishRender, which drops what that pass did not ask for. Main thread.
class SceneRasterCache {
public:
    // A baked bitmap with a margin around its content. It is shown by a layer of `size` whose
    // top left lies `padding` above and to the left of the content's top left, with `image` as
    // contents at contents scale `scale`.
    struct Raster {
        std::shared_ptr<const ui::Image> image;
        double padding = 0;
        base::Size size;  // content size plus twice the padding
        double scale = 1; // pixels per point of `image`
    };

    // An empty cache that draws with `renderer`.
    explicit SceneRasterCache(const ui::ImageRendering& renderer);

    SceneRasterCache(const SceneRasterCache&) = delete;
    SceneRasterCache& operator=(const SceneRasterCache&) = delete;

    // The shadow of `nameLayer`'s text in `space`, baked once and reused while its text, font,
    // bounds and contents scale stay the same; nothing when it cannot be baked.
    std::optional<Raster> nameShadow(const ui::TextLayer& nameLayer, ui::ColorSpace space);
    // `icon` drawn `side` points square with its drop shadow, at `scale` pixels per point in
    // `space`; the previous raster again while the icon (the same image object), side and scale
    // stay. Nothing when it cannot be baked.
    std::optional<Raster> dragRaster(const std::shared_ptr<const ui::Image>& icon, double side,
                                     double scale, ui::ColorSpace space);
    // Ends a render pass: forgets every name shadow not asked for since the previous pass, and
    // the drag raster unless `keepDrag` (a drag image is still on screen).
    void finishRender(bool keepDrag);

    // `image` in `space`: the image itself when it already is in it, else a copy drawn into it;
    // nothing when that fails. Any thread.
    static std::shared_ptr<const ui::Image>
    colorMatched(const ui::ImageRendering& renderer, const std::shared_ptr<const ui::Image>& image,
                 ui::ColorSpace space);

    // Test seam: the number of name shadows held.
    std::size_t nameShadowCountForTesting() const { return names_.size(); }

private:
    // Everything that changes a name shadow's pixels.
    struct NameKey {
        std::string text;
        std::string font;
        double pointSize = 0;
        double width = 0;
        double height = 0;
        double scale = 0;

        friend bool operator==(const NameKey&, const NameKey&) = default;
    };
    struct NameKeyHash {
        std::size_t operator()(const NameKey& key) const noexcept;
    };
    // The shadow a bake gives its content.
    struct Shadow {
        ui::Color color;
        double opacity = 0;
        base::Size offset; // layer space, y down
        double radius = 0;
    };

    // Switches to `space`, forgetting everything baked in another.
    void select(ui::ColorSpace space);
    // `content` drawn `contentSize` points large with `shadow`, `padding` points inside the
    // canvas, at `scale`; with `shadowOnly`, only the shadow where the content leaves it
    // visible.
    std::optional<Raster> bake(const std::shared_ptr<ui::Layer>& content, base::Size contentSize,
                               double scale, double padding, ui::ColorSpace space,
                               const Shadow& shadow, bool shadowOnly) const;

    const ui::ImageRendering& renderer_; // not owned: the window server's, which outlives the cache
    std::optional<ui::ColorSpace> space_ = std::nullopt;
    std::unordered_map<NameKey, Raster, NameKeyHash> names_ = {};
    std::unordered_set<NameKey, NameKeyHash> used_ = {}; // asked for since the last pass ended
    std::optional<Raster> drag_ = std::nullopt;
    std::shared_ptr<const ui::Image> dragImage_ = nullptr; // the icon `drag_` shows, by identity
    double dragSide_ = 0;
    double dragScale_ = 0;
};

} // namespace velmora::presentation
