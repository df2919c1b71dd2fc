/*
 * Pins the edge rules of Rect: the minimum edges belong to a rectangle and the maximum ones do
 * not, an empty rectangle holds nothing, and a negative size describes the same area measured from
 * the opposite corner. The tests share no state, and their coordinates are exact in binary
 * floating point, so plain equality suffices.
 */
#include "base/Geometry.h"

#include <gtest/gtest.h>

namespace velmora::base {
namespace {

TEST(RectTest, ContainsItsMinimumEdgesButNotItsMaximumOnes) {
    const Rect r = Rect::make(10, 20, 30, 40);
    struct Case {
        Point point;
        bool inside;
    };
    // The rectangle spans x 10 to 40 and y 20 to 60, so 39.5 and 59.5 are still inside while 40 or
    // 60 is out.
    const Case cases[] = {
        {{10, 20}, true},   {{39.5, 59.5}, true}, {{40, 30}, false}, {{20, 60}, false},
        {{9.5, 30}, false}, {{20, 19.5}, false},  {{40, 60}, false}, {{10, 59.5}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r.contains(c.point), c.inside) << c.point.x << "," << c.point.y;
    }
}

TEST(RectTest, SideBySideRectanglesClaimTheSharedEdgeForTheRightOne) {
    const Rect left = Rect::make(0, 0, 100, 50);
    const Rect right = Rect::make(100, 0, 100, 50);
    EXPECT_FALSE(left.contains(Point{100, 10}));
    EXPECT_TRUE(right.contains(Point{100, 10}));
    // Rectangles that only touch have no intersection at all, rather than one of zero width.
    EXPECT_FALSE(left.intersects(right));
    EXPECT_FALSE(left.intersection(right).has_value());
}

TEST(RectTest, EmptyRectanglesContainAndIntersectNothing) {
    const Rect zeroWidth = Rect::make(5, 5, 0, 10);
    const Rect zeroHeight = Rect::make(5, 5, 10, 0);
    const Rect big = Rect::make(0, 0, 100, 100);
    for (const Rect& empty : {zeroWidth, zeroHeight}) {
        EXPECT_TRUE(empty.isEmpty());
        EXPECT_FALSE(empty.contains(Point{5, 5}));
        EXPECT_FALSE(empty.intersects(big));
        EXPECT_FALSE(big.intersects(empty));
        EXPECT_FALSE(empty.contains(big));
    }
    EXPECT_TRUE(big.contains(Rect::make(10, 10, 0, 0)));
}

TEST(RectTest, NegativeSizesAreStandardized) {
    const Rect r = Rect::make(30, 40, -20, -10);
    // Width -20 from x 30 reaches back to 10, and height -10 from y 40 back to 30.
    EXPECT_EQ(r.standardized(), Rect::make(10, 30, 20, 10));
    EXPECT_EQ(r.minX(), 10);
    EXPECT_EQ(r.maxY(), 40);
    EXPECT_EQ(r.width(), 20);
    EXPECT_TRUE(r.contains(Point{10, 30}));
    EXPECT_FALSE(r.contains(Point{30, 35}));
}

TEST(RectTest, IntersectionUnionInsetAndOffset) {
    const Rect a = Rect::make(0, 0, 10, 10);
    const Rect b = Rect::make(5, 6, 10, 10);
    EXPECT_EQ(a.intersection(b), Rect::make(5, 6, 5, 4));
    EXPECT_TRUE(a.intersects(b));
    EXPECT_EQ(a.united(b), Rect::make(0, 0, 15, 16));
    // The inset comes off both sides: 10 - 2 * 2 = 6 and 10 - 2 * 3 = 4.
    EXPECT_EQ(a.insetBy(2, 3), Rect::make(2, 3, 6, 4));
    EXPECT_EQ(a.insetBy(-1, -1), Rect::make(-1, -1, 12, 12));
    // An inset wider than the rectangle collapses it at its centre instead of turning it over.
    EXPECT_EQ(a.insetBy(6, 1), Rect::make(5, 1, 0, 8));
    EXPECT_EQ(a.offsetBy(3, -2), Rect::make(3, -2, 10, 10));
    EXPECT_EQ(a.midX(), 5);
    EXPECT_TRUE(a.contains(Rect::make(0, 0, 10, 10)));
    EXPECT_FALSE(a.contains(Rect::make(1, 1, 10, 1)));
}

} // namespace
} // namespace velmora::base
