/*
 * Checks two small views through geometry, mouse presses and hit tests. A page dot takes the
 * rectangle of its circle and derives from it a larger frame, a layer inside and a corner radius.
 * A press, sent through a window or straight to the view, runs its `onActivate` closure, which may
 * remove the view from its parent. The pass-through view is laid over another view to see which of
 * them a point reaches.
 */
#include "presentation/views/PageDotView.h"

#include "platform/ui/FakeWindowServer.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Window.h"
#include "presentation/views/PassThroughView.h"

#include <gtest/gtest.h>

namespace velmora::presentation {
namespace {

using base::Point;
using base::Rect;

// A press of the primary button at `point` in window coordinates (y up).
ui::MouseEvent press(Point point) {
    ui::MouseEvent event;
    event.type = ui::MouseEvent::Type::leftMouseDown;
    event.locationInWindow = point;
    return event;
}

// The frame is the dot's rectangle grown by 5 points on each side: 100 - 5 = 95 and 7 + 2 * 5 =
// 17. The layer sits at (5, 5) inside it, so the circle stays where the caller put it. The radius
// is half the width, 7 / 2 = 3.5. Labels count from 1, identifiers from 0.
TEST(PageDotViewTest, ADotIsASmallCircleInsideALargerClickTarget) {
    PageDotView dot(0, Rect::make(100, 900, 7, 7));
    EXPECT_EQ(dot.frame(), Rect::make(95, 895, 17, 17));
    EXPECT_EQ(dot.dotLayer().frame(), Rect::make(5, 5, 7, 7));
    EXPECT_EQ(dot.dotLayer().cornerRadius(), 3.5);
    EXPECT_EQ(dot.dotLayer().opacity(), 0.35);
    EXPECT_EQ(dot.dotLayer().backgroundColor(), ui::Color::white(1));
    EXPECT_EQ(dot.pageIndex(), 0);
    EXPECT_EQ(dot.accessibilityRole(), ui::AccessibilityRole::button);
    EXPECT_EQ(dot.accessibilityLabel(), "Page 1");
    EXPECT_EQ(dot.accessibilityIdentifier(), "palisor.pageDot.0");
    EXPECT_EQ(PageDotView(11, Rect::make(0, 0, 7, 7)).accessibilityLabel(), "Page 12");

    dot.setCurrent(true);
    EXPECT_EQ(dot.dotLayer().opacity(), 1.0);
    dot.setCurrent(false);
    EXPECT_EQ(dot.dotLayer().opacity(), 0.35);
    // Moving the dot must redo all derived geometry: 20 - 5 = 15, 9 + 10 = 19 and a radius of 9 /
    // 2 = 4.5.
    dot.setDotRect(Rect::make(20, 30, 9, 9));
    EXPECT_EQ(dot.frame(), Rect::make(15, 25, 19, 19));
    EXPECT_EQ(dot.dotLayer().cornerRadius(), 4.5);
}

TEST(PageDotViewTest, AClickActivatesAndTheDotMayBeDroppedByItsOwnActivation) {
    ui::testing::FakeWindowServer server;
    ui::Window window(server, Rect::make(0, 0, 200, 100), 0);
    auto dot = std::make_shared<PageDotView>(2, Rect::make(50, 40, 7, 7));
    window.contentView()->addSubview(dot);
    int activations = 0;
    // The closure holds a plain pointer because a shared one would keep the view alive and hide
    // the case under test.
    PageDotView* raw = dot.get();
    dot->onActivate = [&activations, raw] {
        ++activations;
        // `raw` is read again on the next line, so the view has to keep the running closure alive
        // by itself, apart from `onActivate`.
        raw->onActivate = nullptr;  // the closure running now is replaced...
        raw->removeFromSuperview(); // ...and the view loses its last owner
    };
    // From here the superview's reference is the one that keeps the dot alive.
    dot.reset();
    window.sendEvent(press(Point{53, 43}));
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(window.contentView()->subviews().empty());

    // The same when the press reaches the dot directly, with no window holding it.
    auto parent = std::make_shared<ui::View>(Rect::make(0, 0, 200, 100));
    auto lone = std::make_shared<PageDotView>(0, Rect::make(10, 10, 7, 7));
    parent->addSubview(lone);
    ui::View* loneView = lone.get();
    lone->onActivate = [&activations, loneView] {
        ++activations;
        loneView->removeFromSuperview();
    };
    lone.reset();
    // No window takes part in this call, so the view itself must last until `mouseDown` returns.
    loneView->mouseDown(press(Point{}));
    EXPECT_EQ(activations, 2);
    EXPECT_TRUE(parent->subviews().empty());
}

TEST(PassThroughViewTest, EmptyAreasLetClicksThroughWhileSubviewsTakeTheirs) {
    ui::testing::FakeWindowServer server;
    ui::Window window(server, Rect::make(0, 0, 200, 100), 0);
    auto behind = std::make_shared<ui::View>(Rect::make(0, 0, 200, 100));
    auto strip = std::make_shared<PassThroughView>(Rect::make(0, 0, 200, 100));
    auto tile = std::make_shared<ui::View>(Rect::make(10, 10, 40, 40));
    strip->addSubview(tile);
    window.contentView()->addSubview(behind);
    window.contentView()->addSubview(strip);
    EXPECT_TRUE(strip->isFlipped());

    ui::View& content = *window.contentView();
    EXPECT_EQ(content.hitTest(Point{150, 50}), behind.get());
    // The strip is flipped: its tile at y 10-50 from the top is window y 50-90.
    EXPECT_EQ(content.hitTest(Point{20, 80}), tile.get());
    // Asked directly, the strip answers null rather than itself for an empty spot. The point is in
    // the parent's coordinates: y 80 becomes 100 - 80 = 20 inside the flipped strip, within the
    // tile's 10 to 50.
    EXPECT_EQ(strip->hitTest(Point{150, 50}), nullptr);
    EXPECT_EQ(strip->hitTest(Point{20, 80}), tile.get());
}

} // namespace
} // namespace velmora::presentation
