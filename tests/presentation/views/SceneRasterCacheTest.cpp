/*
 * Checks a cache of baked name shadows and drag images, mostly by comparing image pointers and
 * counting the renders of a fake renderer. A request either returns the stored image or renders a
 * new one, and `finishRender` closes a pass and drops what is no longer needed. Its flag says
 * whether a drag is on screen, which decides the fate of the drag image. Asking for another colour
 * space empties the cache. The last test draws with the Qt renderer and compares the shadow's
 * pixels with a separate drawing of the same text.
 */
#include "presentation/views/SceneRasterCache.h"

#include "platform/qt/QtImageRenderer.h"
#include "platform/ui/FakeWindowServer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TextLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace velmora::presentation {
namespace {

using base::Rect;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Each call builds a new layer, so a cache hit between two calls shows that names are matched by
// content and not by layer object. The defaults are the common baseline, and a test changes one
// argument to get a different raster.
std::shared_ptr<ui::TextLayer> nameLayer(std::string text, double width = 120, double scale = 2,
                                         double pointSize = 13) {
    auto layer = ui::TextLayer::make();
    layer->setString(std::move(text));
    layer->setFont(ui::Font::system(pointSize, ui::Font::Weight::medium));
    layer->setAlignment(ui::TextAlignment::center);
    layer->setBounds(Rect::make(0, 0, width, 18));
    layer->setContentsScale(scale);
    return layer;
}

// Two calls give equal pixels in different objects, which the drag image tests rely on.
std::shared_ptr<const ui::Image> icon(std::uint32_t argb = 0xFF3366CC, int side = 8) {
    return ui::Image::make(side, side, ui::ColorSpace::sRGB,
                           std::vector<std::uint32_t>(static_cast<std::size_t>(side * side), argb));
}

// The fake renderer counts renders: a name shadow takes two, a drag image one.
class SceneRasterCacheTest : public ::testing::Test {
protected:
    // Declared before the cache, which is built from it: members are initialised in this order and
    // destroyed in reverse.
    ui::testing::FakeImageRenderer renderer;
    SceneRasterCache cache{renderer};
};

TEST_F(SceneRasterCacheTest, EqualNamesShareARasterAndAnotherScaleBakesItsOwn) {
    const auto first = cache.nameShadow(*nameLayer("Mail"), ui::ColorSpace::sRGB);
    const auto second = cache.nameShadow(*nameLayer("Mail"), ui::ColorSpace::sRGB);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->image, second->image);
    EXPECT_EQ(renderer.renders, 2);
    EXPECT_EQ(first->padding, 9);
    // The padding goes on both sides: 120 + 2 * 9 = 138 and 18 + 2 * 9 = 36 points. At scale 2
    // that makes 276 x 72 pixels.
    EXPECT_EQ(first->size, (base::Size{138, 36}));
    EXPECT_EQ(first->scale, 2);
    EXPECT_EQ(first->image->width(), 276);
    EXPECT_EQ(first->image->height(), 72);

    const auto otherDisplay = cache.nameShadow(*nameLayer("Mail", 120, 1), ui::ColorSpace::sRGB);
    ASSERT_TRUE(otherDisplay);
    EXPECT_NE(otherDisplay->image, first->image);
    for (const auto& changed :
         {nameLayer("Maps"), nameLayer("Mail", 110), nameLayer("Mail", 120, 2, 12)}) {
        EXPECT_NE(cache.nameShadow(*changed, ui::ColorSpace::sRGB)->image, first->image);
    }
    // Five rasters: the first "Mail", the one at scale 1, "Maps", the 110 point width and the 12
    // point font. The repeated "Mail" adds none.
    EXPECT_EQ(cache.nameShadowCountForTesting(), 5u);
}

TEST_F(SceneRasterCacheTest, APassKeepsOnlyTheNamesItAskedFor) {
    const auto mail = nameLayer("Mail");
    const auto maps = nameLayer("Maps");
    const auto baked = cache.nameShadow(*mail, ui::ColorSpace::sRGB)->image;
    cache.nameShadow(*maps, ui::ColorSpace::sRGB);
    // Both names were asked for before this call, so both stay. The call also starts a new pass,
    // in which a name has to be asked for again to be kept.
    cache.finishRender(false);
    EXPECT_EQ(cache.nameShadowCountForTesting(), 2u);

    EXPECT_EQ(cache.nameShadow(*mail, ui::ColorSpace::sRGB)->image, baked);
    // "Maps" was not asked for since the last `finishRender`, so it goes and "Mail" stays.
    cache.finishRender(false);
    EXPECT_EQ(cache.nameShadowCountForTesting(), 1u);

    // A pass that shows no item keeps nothing; the name is baked again when it comes back.
    cache.finishRender(false);
    EXPECT_EQ(cache.nameShadowCountForTesting(), 0u);
    EXPECT_NE(cache.nameShadow(*mail, ui::ColorSpace::sRGB)->image, baked);
}

// A drag raster is found by the identity of the icon object, together with side and scale.
// Comparing pixels is not part of it, so a caller must pass the same icon object to get the stored
// image.
TEST_F(SceneRasterCacheTest, TheDragImageIsReusedForTheSameIconObjectSideAndScaleOnly) {
    const auto image = icon();
    const auto drag = cache.dragRaster(image, 106, 2, ui::ColorSpace::sRGB);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->padding, 29);
    // 106 + 2 * 29 = 164 points, and 328 pixels at scale 2.
    EXPECT_EQ(drag->size, (base::Size{164, 164}));
    EXPECT_EQ(drag->image->width(), 328);
    EXPECT_EQ(renderer.renders, 1);

    EXPECT_EQ(cache.dragRaster(image, 106, 2, ui::ColorSpace::sRGB)->image, drag->image);
    EXPECT_EQ(renderer.renders, 1);
    // An equal-looking icon is another object.
    EXPECT_NE(cache.dragRaster(icon(), 106, 2, ui::ColorSpace::sRGB)->image, drag->image);
    cache.dragRaster(image, 90, 2, ui::ColorSpace::sRGB);
    cache.dragRaster(image, 90, 1, ui::ColorSpace::sRGB);
    // One render each for the first image, the equal-looking icon, side 90 at scale 2 and side 90
    // at scale 1. The repeated request added none.
    EXPECT_EQ(renderer.renders, 4);

    // The drag image survives passes while a drag is on screen, and the first pass after it.
    const auto last = cache.dragRaster(image, 90, 1, ui::ColorSpace::sRGB)->image;
    cache.finishRender(true);
    EXPECT_EQ(cache.dragRaster(image, 90, 1, ui::ColorSpace::sRGB)->image, last);
    // Unlike a name, the drag image is dropped here although it was asked for since the last pass:
    // the flag decides, not use.
    cache.finishRender(false);
    EXPECT_NE(cache.dragRaster(image, 90, 1, ui::ColorSpace::sRGB)->image, last);
    // Without an icon the result is empty, so callers have to test it before use.
    EXPECT_FALSE(cache.dragRaster(nullptr, 90, 1, ui::ColorSpace::sRGB));
}

TEST_F(SceneRasterCacheTest, AColourSpaceChangeEmptiesEverythingEvenDuringADrag) {
    const auto image = icon();
    const auto drag = cache.dragRaster(image, 106, 2, ui::ColorSpace::sRGB)->image;
    cache.nameShadow(*nameLayer("Mail"), ui::ColorSpace::sRGB);

    const auto wide = cache.nameShadow(*nameLayer("Maps"), ui::ColorSpace::displayP3);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->image->colorSpace(), ui::ColorSpace::displayP3);
    // "Mail" was baked in sRGB and went when the first displayP3 request came in, which leaves
    // "Maps" alone. No `finishRender` is needed for that.
    EXPECT_EQ(cache.nameShadowCountForTesting(), 1u);
    // True is the value that keeps a drag image between passes, yet the one baked in sRGB must not
    // come back.
    cache.finishRender(true);
    const auto again = cache.dragRaster(image, 106, 2, ui::ColorSpace::displayP3);
    ASSERT_TRUE(again);
    EXPECT_NE(again->image, drag);
    EXPECT_EQ(again->image->colorSpace(), ui::ColorSpace::displayP3);
}

// Sizes are rejected before anything is converted to an integer, since converting a double outside
// the range of `int` is undefined in C++. For example, 1e12 points at scale 2 are 2e12 pixels, far
// above 2147483647, and 120 * 1e300 is still a finite double, so a test for infinity alone would
// let it through.
TEST_F(SceneRasterCacheTest, SizesThatCannotBePixelCountsBakeNothingAndStoreNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    // A layer keeps only positive contents scales, so a name's size is what can go wrong.
    for (const auto& [width, scale] : std::vector<std::pair<double, double>>{
             {kNaN, 2}, {inf, 2}, {1e12, 2}, {-60, 2}, {120, 1e300}}) {
        SCOPED_TRACE(std::to_string(width) + " at " + std::to_string(scale));
        EXPECT_FALSE(cache.nameShadow(*nameLayer("Mail", width, scale), ui::ColorSpace::sRGB));
    }
    // Here the scale is a plain argument that no layer has filtered, so zero, negative and NaN
    // scales are tried as well.
    for (const auto& [side, scale] : std::vector<std::pair<double, double>>{{106, 0},
                                                                            {106, -1},
                                                                            {106, kNaN},
                                                                            {kNaN, 2},
                                                                            {inf, 2},
                                                                            {1e12, 2},
                                                                            {106, 1e300},
                                                                            {-60, 1}}) {
        SCOPED_TRACE(std::to_string(side) + " at " + std::to_string(scale));
        EXPECT_FALSE(cache.dragRaster(icon(), side, scale, ui::ColorSpace::sRGB));
    }
    // The refusal comes before drawing: no render was started and no empty entry was left behind.
    EXPECT_EQ(renderer.renders, 0);
    EXPECT_EQ(cache.nameShadowCountForTesting(), 0u);
    cache.finishRender(false);
    // An empty name layer still has its bounds: its shadow is an empty canvas, baked.
    EXPECT_TRUE(cache.nameShadow(*nameLayer(""), ui::ColorSpace::sRGB));
}

// An image already in the wanted space comes back as the same object, so nothing is copied.
// Another space gives a new image, and null gives null.
TEST(SceneRasterCacheColorTest, ColourMatchingKeepsAnImageAlreadyInTheSpace) {
    ui::testing::FakeImageRenderer renderer;
    const auto image = icon();
    EXPECT_EQ(SceneRasterCache::colorMatched(renderer, image, ui::ColorSpace::sRGB), image);
    const auto device = SceneRasterCache::colorMatched(renderer, image, ui::ColorSpace::deviceRGB);
    ASSERT_TRUE(device);
    EXPECT_NE(device, image);
    EXPECT_EQ(device->colorSpace(), ui::ColorSpace::deviceRGB);
    EXPECT_FALSE(SceneRasterCache::colorMatched(renderer, nullptr, ui::ColorSpace::sRGB));
}

// With real drawing: the shadow-only raster holds the shadow where the text leaves it
// visible, nothing where the text is opaque, and no colour.
TEST(SceneRasterCachePixelsTest, TheNameShadowHoldsOnlyTheShadowAroundTheText) {
    const qt::QtImageRenderer renderer;
    SceneRasterCache cache(renderer);
    const auto layer = nameLayer("WMW", 80, 2, 24);
    // Replaces the helper's height of 18 to make room for the 24 point text. With padding the
    // raster is 80 + 18 = 98 by 32 + 18 = 50 points, or 196 x 100 pixels.
    layer->setBounds(Rect::make(0, 0, 80, 32));
    const auto raster = cache.nameShadow(*layer, ui::ColorSpace::sRGB);
    ASSERT_TRUE(raster);
    const ui::Image& shadow = *raster->image;

    // The same text drawn alone and with the shadow, independently of the cache.
    auto text = nameLayer("WMW", 80, 2, 24);
    text->setForegroundColor(ui::Color::white(1));
    // The offset equals the cache's padding of 9, so pixels of both drawings can be compared at
    // the same x and y.
    text->setFrame(Rect::make(9, 9, 80, 32));
    auto root = ui::Layer::make();
    root->setBounds(Rect::make(0, 0, 98, 50));
    root->addSublayer(text);
    // This render has to come before the shadow is set below, because the same layer is used for
    // both drawings.
    const auto alone = renderer.render(*root, 196, 100, 2, ui::ColorSpace::sRGB);
    // These shadow values have to match the ones the cache bakes with, or the exact alpha
    // comparison below fails.
    text->setShadowColor(ui::Color::white(0, 0.6));
    text->setShadowOpacity(1);
    text->setShadowOffset(base::Size{0, 1});
    text->setShadowRadius(2);
    const auto both = renderer.render(*root, 196, 100, 2, ui::ColorSpace::sRGB);
    ASSERT_EQ(shadow.width(), 196);
    ASSERT_EQ(shadow.height(), 100);

    int opaque = 0;
    int shadowOnly = 0;
    for (int y = 0; y < shadow.height(); ++y) {
        for (int x = 0; x < shadow.width(); ++x) {
            EXPECT_EQ(shadow.pixel(x, y) & 0x00FFFFFFu, 0u);
            // Pixels fall into three groups. Under opaque text the raster must be empty, and where
            // there is no text its alpha must equal that of the full drawing. On the partly
            // covered edges text and shadow mix, so only the absence of colour is checked there.
            if (alone->alphaAt(x, y) == 255) {
                ++opaque;
                EXPECT_EQ(shadow.alphaAt(x, y), 0);
            } else if (alone->alphaAt(x, y) == 0) {
                EXPECT_EQ(shadow.alphaAt(x, y), both->alphaAt(x, y));
                shadowOnly += shadow.alphaAt(x, y) > 40;
            }
        }
    }
    // Without these counts the loop would also pass if no text or no shadow had been drawn.
    EXPECT_GT(opaque, 100);
    EXPECT_GT(shadowOnly, 100);
    // The corners of the padding stay clear.
    EXPECT_EQ(shadow.alphaAt(0, 0), 0);
    // The last pixel of a 196 x 100 image.
    EXPECT_EQ(shadow.alphaAt(195, 99), 0);
}

} // namespace
} // namespace velmora::presentation
