/*
 * Checks the drawn symbols by sampling single pixels and summing alpha, not by comparing with a
 * stored picture. The sample points hold for one size, weight and scale, so changing any of those,
 * or the shape of the glass, means choosing new points.
 */
#include "platform/qt/QtImageRenderer.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmora::qt {
namespace {

TEST(SymbolImageTest, TheMagnifyingGlassIsABlackRingAndHandleAtTheAskedSize) {
    const QtImageRenderer renderer;
    const auto glass = renderer.symbolImage("magnifyingglass", 30, ui::Font::Weight::light, 2);
    ASSERT_TRUE(glass);
    EXPECT_EQ(glass->width(), 60);
    EXPECT_EQ(glass->height(), 60);
    // The ring's left edge, its empty middle, the handle's end and an empty corner.
    EXPECT_EQ(glass->alphaAt(7, 25), 255);
    // The mask drops the alpha byte, so this checks colour alone.
    EXPECT_EQ(glass->pixel(7, 25) & 0x00FFFFFFu, 0u);
    EXPECT_EQ(glass->alphaAt(25, 25), 0);
    EXPECT_GT(glass->alphaAt(51, 51), 200);
    EXPECT_EQ(glass->alphaAt(58, 2), 0);

    const auto bold = renderer.symbolImage("magnifyingglass", 30, ui::Font::Weight::bold, 2);
    int lightInk = 0;
    int boldInk = 0;
    // Summed alpha stands for the amount of ink, so a heavier weight must give a larger total over
    // the same 60 by 60 pixels.
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            lightInk += glass->alphaAt(x, y);
            boldInk += bold->alphaAt(x, y);
        }
    }
    EXPECT_GT(boldInk, lightInk);
}

TEST(SymbolImageTest, UnknownSymbolsAndUnusableSizesDrawNothing) {
    const QtImageRenderer renderer;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(renderer.symbolImage("trash", 30, ui::Font::Weight::regular, 2));
    // NaN fails every ordered comparison, so a plain test for `size <= 0` would let it through.
    // The last pair would ask for 2,000,000 pixels a side.
    for (const auto& [size, scale] :
         {std::pair{0.0, 2.0}, {-4.0, 2.0}, {30.0, 0.0}, {nan, 2.0}, {30.0, nan}, {1e6, 2.0}}) {
        EXPECT_FALSE(
            renderer.symbolImage("magnifyingglass", size, ui::Font::Weight::regular, scale))
            << size << " at " << scale;
    }
}

} // namespace
} // namespace velmora::qt
