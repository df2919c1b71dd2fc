/*
 * Renders shadows offscreen and remembers the results for one colour space at a time. nameShadow
 * looks up a key of text, font, size and scale, marks it used, and bakes a detached copy on a
 * miss; dragRaster keeps a single slot for the last icon, side and scale. finishRender must come
 * after the requests of a pass, because it drops the names left unmarked and then clears the
 * marks. A failed bake is not stored, so the next request tries again.
 */
#include "presentation/views/SceneRasterCache.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageRendering.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TextLayer.h"
#include "platform/ui/Transaction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace velmora::presentation {
namespace {

// Rasters larger than this many pixels a side are not baked: no name or icon comes near it,
// and it keeps a garbage size from reaching the allocator.
constexpr double kLargestPixelSide = 8192;

// Margins in points that leave room for the shadows below: radius 2 and 1 down for names, radius 8
// and 3 down for icons. A margin narrower than the blur's reach would cut the shadow off at the
// canvas edge.
constexpr double kNamePadding = 9;
constexpr double kDragPadding = 29;

// The pixel count of `points` at `scale`, rounded half away from zero; nothing when it is not
// a number, below one pixel or beyond the largest raster.
std::optional<int> pixelCount(double points, double scale) {
    const double pixels = std::round(points * scale);
    // The comparisons are negated so that NaN, which fails every comparison, is rejected too. What
    // passes lies between 1 and 8192, so the cast to int cannot overflow.
    if (!(scale > 0) || !(pixels >= 1) || !(pixels <= kLargestPixelSide)) {
        return std::nullopt;
    }
    return static_cast<int>(pixels);
}

// Mixes one hash into the seed. The result depends on order, so swapping width and height normally
// gives another hash.
void combine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

} // namespace

// Covers the same six fields that equality compares; a field added to the key belongs here as
// well, or keys differing only in it would collide.
std::size_t SceneRasterCache::NameKeyHash::operator()(const NameKey& key) const noexcept {
    std::size_t seed = std::hash<std::string>{}(key.text);
    combine(seed, std::hash<std::string>{}(key.font));
    for (const double value : {key.pointSize, key.width, key.height, key.scale}) {
        combine(seed, std::hash<double>{}(value));
    }
    return seed;
}

SceneRasterCache::SceneRasterCache(const ui::ImageRendering& renderer) : renderer_(renderer) {}

// Neither the name keys nor the drag slot record the colour space, so both must be emptied when it
// changes, or a lookup could return pixels made for the previous one. Calls that alternate between
// two spaces therefore bake afresh each time.
void SceneRasterCache::select(ui::ColorSpace space) {
    if (space_ == space) {
        return;
    }
    names_.clear();
    used_.clear();
    drag_.reset();
    dragImage_.reset();
    space_ = space;
}

std::optional<SceneRasterCache::Raster> SceneRasterCache::nameShadow(const ui::TextLayer& nameLayer,
                                                                     ui::ColorSpace space) {
    select(space);
    const base::Size size = nameLayer.bounds().size;
    const ui::Font& font = nameLayer.font();
    // A key that is not a number would never compare equal to itself.
    for (const double value :
         {size.width, size.height, nameLayer.contentsScale(), font.pointSize}) {
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
    }
    NameKey key{nameLayer.string(), font.name(), font.pointSize,
                size.width,         size.height, nameLayer.contentsScale()};
    // Marked before the lookup, so that a hit counts as use too and survives the next
    // finishRender.
    used_.insert(key);
    if (const auto found = names_.find(key); found != names_.end()) {
        return found->second;
    }
    // A detached copy: the live layer keeps its own state and its place in the tree.
    auto copy = ui::TextLayer::make();
    copy->setString(nameLayer.string());
    copy->setFont(font);
    copy->setAlignment(nameLayer.alignment());
    copy->setTruncation(nameLayer.truncation());
    copy->setWrapped(nameLayer.isWrapped());
    // The text colour does not reach the result: bake keeps only the shadow's alpha, for which the
    // glyphs just need to be opaque.
    copy->setForegroundColor(ui::Color::white(1));
    copy->setContentsScale(nameLayer.contentsScale());
    const Shadow shadow{ui::Color::white(0, 0.6), 1.0, base::Size{0, 1}, 2};
    auto raster = bake(copy, size, nameLayer.contentsScale(), kNamePadding, space, shadow, true);
    if (raster) {
        names_.emplace(std::move(key), *raster);
    }
    return raster;
}

std::optional<SceneRasterCache::Raster>
SceneRasterCache::dragRaster(const std::shared_ptr<const ui::Image>& icon, double side,
                             double scale, ui::ColorSpace space) {
    select(space);
    if (!icon) {
        return std::nullopt;
    }
    // The icon is matched by pointer, and holding it here keeps its address from being reused by
    // another image. Once the slot is cleared dragImage_ is null, so leftover side and scale
    // values cannot match a real icon.
    if (dragImage_ == icon && dragSide_ == side && dragScale_ == scale) {
        return drag_;
    }
    // A 64 point icon gets a 122 point canvas, 244 pixels at scale 2.
    const double canvas = side + 2 * kDragPadding;
    const auto pixels = pixelCount(canvas, scale);
    if (!pixels) {
        return std::nullopt;
    }
    auto container = ui::Layer::make();
    container->setBounds(base::Rect::make(0, 0, canvas, canvas));
    auto iconLayer = ui::Layer::make();
    iconLayer->setContents(icon);
    iconLayer->setFrame(base::Rect::make(kDragPadding, kDragPadding, side, side));
    container->addSublayer(iconLayer);
    std::shared_ptr<const ui::Image> image;
    {
        ui::Transaction transaction;
        transaction.setDisableActions(true);
        iconLayer->setShadowColor(ui::Color::white(0));
        iconLayer->setShadowOpacity(0.5);
        iconLayer->setShadowOffset(base::Size{0, 3});
        iconLayer->setShadowRadius(8);
        image = renderer_.render(*container, *pixels, *pixels, scale, space);
    }
    // A failed render leaves the slot as it was, still consistent with its own icon, side and
    // scale.
    if (!image) {
        return std::nullopt;
    }
    drag_ = Raster{image, kDragPadding, base::Size{canvas, canvas}, scale};
    dragImage_ = icon;
    dragSide_ = side;
    dragScale_ = scale;
    return drag_;
}

void SceneRasterCache::finishRender(bool keepDrag) {
    // Must run before the marks are cleared, or every name would go. If one pass asks for A and B
    // and the next only for A, B is erased at the end of the second.
    std::erase_if(names_, [this](const auto& entry) { return !used_.contains(entry.first); });
    used_.clear();
    if (!keepDrag) {
        drag_.reset();
        dragImage_.reset();
    }
}

std::shared_ptr<const ui::Image>
SceneRasterCache::colorMatched(const ui::ImageRendering& renderer,
                               const std::shared_ptr<const ui::Image>& image,
                               ui::ColorSpace space) {
    auto matched = renderer.colorMatched(image, space);
    // An image that comes back in another space counts as a failure, so callers can rely on the
    // result's space.
    if (!matched || matched->colorSpace() != space) {
        return nullptr;
    }
    return matched;
}

std::optional<SceneRasterCache::Raster>
SceneRasterCache::bake(const std::shared_ptr<ui::Layer>& content, base::Size contentSize,
                       double scale, double padding, ui::ColorSpace space, const Shadow& shadow,
                       bool shadowOnly) const {
    // Content of 80 by 16 points with padding 9 gives a canvas of 98 by 34 points, 196 by 68
    // pixels at scale 2.
    const double width = contentSize.width + 2 * padding;
    const double height = contentSize.height + 2 * padding;
    const auto pixelWidth = pixelCount(width, scale);
    const auto pixelHeight = pixelCount(height, scale);
    if (!pixelWidth || !pixelHeight) {
        return std::nullopt;
    }
    const base::Rect canvas = base::Rect::make(0, 0, width, height);
    auto root = ui::Layer::make();
    root->setBounds(canvas);
    content->setFrame(base::Rect::make(padding, padding, contentSize.width, contentSize.height));
    if (shadowOnly) {
        auto holder = ui::Layer::make();
        holder->setFrame(canvas);
        holder->addSublayer(content);
        root->addSublayer(holder);
    } else {
        root->addSublayer(content);
    }
    // Stays open until the function returns, so it also covers the shadow being switched off for
    // the second render.
    ui::Transaction transaction;
    transaction.setDisableActions(true);
    content->setShadowColor(shadow.color);
    content->setShadowOpacity(shadow.opacity);
    content->setShadowOffset(shadow.offset);
    content->setShadowRadius(shadow.radius);
    const auto withShadow = renderer_.render(*root, *pixelWidth, *pixelHeight, scale, space);
    if (!withShadow) {
        return std::nullopt;
    }
    const Raster result{withShadow, padding, base::Size{width, height}, scale};
    if (!shadowOnly) {
        return result;
    }
    // The same tree rendered without its shadow gives the content's own coverage, to be taken out
    // of the first render.
    content->setShadowOpacity(0);
    const auto alone = renderer_.render(*root, *pixelWidth, *pixelHeight, scale, space);
    // Both images must have exactly the requested size, since the loop reads them at the same
    // coordinates and indexes the buffer by it.
    if (!alone || alone->width() != *pixelWidth || alone->height() != *pixelHeight ||
        withShadow->width() != *pixelWidth || withShadow->height() != *pixelHeight) {
        return std::nullopt;
    }
    // The shadow's own coverage where the content leaves it visible: the content's coverage
    // divided out, nothing where the content is opaque. Colour stays black (premultiplied 0).
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(*pixelWidth) *
                                      static_cast<std::size_t>(*pixelHeight));
    for (int y = 0; y < *pixelHeight; ++y) {
        for (int x = 0; x < *pixelWidth; ++x) {
            const int a = alone->alphaAt(x, y);
            // The pixel keeps its initial 0, and the division below is spared a zero divisor.
            if (a == 255) {
                continue;
            }
            const int both = withShadow->alphaAt(x, y);
            // Content over shadow gives both = a + s * (255 - a) / 255, solved here for the shadow
            // s. With a = 100 and both = 162, s = 62 * 255 / 155 = 102. Rounding in the two
            // renders can push the quotient out of range, hence the clamp.
            const double value = std::round((both - a) * 255.0 / (255 - a));
            const auto alpha = static_cast<std::uint32_t>(std::clamp(value, 0.0, 255.0));
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(*pixelWidth) +
                   static_cast<std::size_t>(x)] = alpha << 24;
        }
    }
    auto shadowImage = ui::Image::make(*pixelWidth, *pixelHeight, space, std::move(pixels));
    if (!shadowImage) {
        return std::nullopt;
    }
    return Raster{shadowImage, padding, base::Size{width, height}, scale};
}

} // namespace velmora::presentation
