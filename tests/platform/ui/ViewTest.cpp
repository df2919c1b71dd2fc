#include "platform/ui/View.h"

#include "platform/ui/FakeWindowServer.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace velmora::ui {
namespace {

using base::Point;
using base::Rect;

TEST(ViewTest, LayersFollowFramesInFlippedAndUnflippedSuperviews) {
    auto plain = std::make_shared<View>(Rect::make(0, 0, 200, 100));
    auto flipped = std::make_shared<View>(Rect::make(0, 0, 200, 100), true);
    auto inPlain = std::make_shared<View>(Rect::make(10, 20, 30, 40));
    auto inFlipped = std::make_shared<View>(Rect::make(10, 20, 30, 40));
    plain->addSubview(inPlain);
    flipped->addSubview(inFlipped);

    // Layer space is top-down: in an unflipped superview the frame hangs from the bottom edge.
    EXPECT_EQ(inPlain->layer().frame(), Rect::make(10, 40, 30, 40));
    EXPECT_EQ(inFlipped->layer().frame(), Rect::make(10, 20, 30, 40));

    // Growing the unflipped superview moves its subview's layer down with the bottom edge.
    plain->setFrameSize(base::Size{200, 150});
    EXPECT_EQ(inPlain->layer().frame(), Rect::make(10, 90, 30, 40));
    plain->setFrameSize(base::Size{200, 100});

    EXPECT_EQ(inPlain->layer().superlayer(), &plain->layer());
    inPlain->removeFromSuperview();
    EXPECT_EQ(inPlain->superview(), nullptr);
    EXPECT_EQ(inPlain->layer().superlayer(), nullptr);
    EXPECT_TRUE(plain->subviews().empty());
}

TEST(ViewTest, ConvertsPointsThroughMixedFlippedness) {
    testing::FakeWindowServer server;
    Window window(server, Rect::make(0, 0, 400, 300), 0);
    auto flipped = std::make_shared<View>(Rect::make(50, 100, 200, 150), true);
    auto plainChild = std::make_shared<View>(Rect::make(10, 20, 40, 30));
    window.contentView()->addSubview(flipped);
    flipped->addSubview(plainChild);

    // The flipped view's top left lies at window y 100 + 150.
    EXPECT_EQ(flipped->convertFromWindow(Point{50, 250}), (Point{0, 0}));
    EXPECT_EQ(flipped->convertToWindow(Point{10, 20}), (Point{60, 230}));
    // The unflipped child's bottom left is at flipped y 50, window y 200.
    EXPECT_EQ(plainChild->convertToWindow(Point{0, 0}), (Point{60, 200}));
    EXPECT_EQ(plainChild->convertFromWindow(Point{65, 205}), (Point{5, 5}));
    for (const Point p : {Point{0, 0}, Point{12.5, 7.25}, Point{40, 30}}) {
        EXPECT_EQ(plainChild->convertFromWindow(plainChild->convertToWindow(p)), p);
    }
}

TEST(ViewTest, HitTestingFindsTheFrontmostVisibleViewAndHonoursEdges) {
    auto root = std::make_shared<View>(Rect::make(0, 0, 100, 100));
    auto back = std::make_shared<View>(Rect::make(0, 0, 60, 60));
    auto front = std::make_shared<View>(Rect::make(40, 40, 60, 60));
    root->addSubview(back);
    root->addSubview(front);

    EXPECT_EQ(root->hitTest(Point{50, 50}), front.get());
    EXPECT_EQ(root->hitTest(Point{10, 10}), back.get());
    EXPECT_EQ(root->hitTest(Point{80, 10}), root.get());
    // A frame holds its minimum edges, not its maximum ones.
    EXPECT_EQ(root->hitTest(Point{40, 45}), front.get());
    EXPECT_EQ(root->hitTest(Point{100, 50}), nullptr);
    front->setHidden(true);
    EXPECT_EQ(root->hitTest(Point{50, 50}), back.get());
    EXPECT_TRUE(front->layer().isHidden());
}

TEST(ViewTest, APassThroughContainerLetsClicksOnItsEmptyAreasFallThrough) {
    // A full-size container of tiles in front of the grid that does all hit testing itself.
    auto grid = std::make_shared<View>(Rect::make(0, 0, 300, 200), true);
    auto strip = std::make_shared<View>(Rect::make(0, 0, 300, 200), true);
    strip->setPassesHitsThrough(true);
    auto nested = std::make_shared<View>(Rect::make(100, 0, 200, 200), true);
    nested->setPassesHitsThrough(true);
    auto tile = std::make_shared<View>(Rect::make(20, 30, 40, 40), true);
    nested->addSubview(tile);
    strip->addSubview(nested);
    grid->addSubview(strip);

    // A root view hit-tests points of the window's space (y up); name them top-down here.
    auto at = [&](double x, double y) { return grid->hitTest(Point{x, 200 - y}); };
    EXPECT_EQ(at(10, 10), grid.get());   // the strip's own area
    EXPECT_EQ(at(150, 100), grid.get()); // the nested container's too
    EXPECT_EQ(at(125, 35), tile.get());  // its subviews still take clicks
    EXPECT_EQ(strip->hitTest(Point{10, 10}), nullptr);
    EXPECT_EQ(strip->hitTest(Point{125, 35}), tile.get());
}

TEST(ViewTest, SubviewsFollowTheSuperviewsSizeByTheirMasksAndInsertInOrder) {
    auto panel = std::make_shared<View>(Rect::make(0, 0, 200, 100), true);
    auto viewport = std::make_shared<View>(Rect::make(0, 0, 200, 100), true);
    viewport->setAutoresizingMask(View::widthSizable | View::heightSizable);
    auto pinned = std::make_shared<View>(Rect::make(10, 10, 20, 20), true);
    auto centred = std::make_shared<View>(Rect::make(90, 40, 20, 20), true);
    centred->setAutoresizingMask(View::flexibleMinXMargin | View::flexibleMaxXMargin);
    panel->addSubview(viewport);
    panel->addSubview(pinned);
    panel->addSubview(centred);
    panel->setFrameSize(base::Size{300, 160});
    EXPECT_EQ(viewport->frame(), Rect::make(0, 0, 300, 160));
    EXPECT_EQ(pinned->frame(), Rect::make(10, 10, 20, 20));
    EXPECT_EQ(centred->frame(), Rect::make(140, 40, 20, 20));

    // A view placed just above another sits between it and the next, layers too.
    auto overlay = std::make_shared<View>(Rect::make(0, 0, 5, 5), true);
    panel->addSubview(overlay, View::Order::above, viewport.get());
    ASSERT_EQ(panel->subviews().size(), 4u);
    EXPECT_EQ(panel->subviews()[1], overlay);
    const auto& layers = panel->layer().sublayers();
    EXPECT_EQ(layers[0].get(), &viewport->layer());
    EXPECT_EQ(layers[1].get(), &overlay->layer());
    EXPECT_EQ(layers[2].get(), &pinned->layer());
}

TEST(ViewTest, AccessibilityQueriesSearchTheSubtree) {
    auto root = std::make_shared<View>();
    auto group = std::make_shared<View>();
    auto leaf = std::make_shared<View>();
    leaf->setAccessibilityIdentifier("palisor.leaf");
    leaf->setAccessibilityRole(AccessibilityRole::button);
    leaf->setAccessibilityLabel("Leaf");
    group->addSubview(leaf);
    root->addSubview(group);

    EXPECT_EQ(root->findAccessibilityIdentifier("palisor.leaf"), leaf.get());
    EXPECT_EQ(root->findAccessibilityIdentifier("palisor.none"), nullptr);
    ASSERT_EQ(root->findAccessibilityRole(AccessibilityRole::button).size(), 1u);
    EXPECT_EQ(root->findAccessibilityRole(AccessibilityRole::button)[0]->accessibilityLabel(),
              "Leaf");
}

TEST(LayerTest, FrameFollowsAnchorAndChangesReachTheRootObserver) {
    auto root = Layer::make();
    auto child = Layer::make();
    auto grandchild = Layer::make();
    int redraws = 0;
    root->setDisplayObserver([&] { ++redraws; });
    root->addSublayer(child);
    child->addSublayer(grandchild);
    redraws = 0;

    grandchild->setAnchorPoint(Point{0, 0});
    grandchild->setFrame(Rect::make(5, 6, 7, 8));
    EXPECT_EQ(grandchild->position(), (Point{5, 6}));
    child->setFrame(Rect::make(10, 20, 100, 50));
    EXPECT_EQ(child->position(), (Point{60, 45}));
    EXPECT_EQ(child->frame(), Rect::make(10, 20, 100, 50));
    EXPECT_GE(redraws, 2);

    // A detached layer no longer reaches the old root.
    grandchild->removeFromSuperlayer();
    redraws = 0;
    grandchild->setOpacity(0.5);
    EXPECT_EQ(redraws, 0);

    // Moving a layer between superlayers keeps it alive and single-parented.
    auto other = Layer::make();
    other->addSublayer(child);
    EXPECT_TRUE(root->sublayers().empty());
    EXPECT_EQ(child->superlayer(), other.get());
    other->insertSublayer(Layer::make(), 0);
    EXPECT_EQ(other->sublayers().back(), child);
}

} // namespace
} // namespace velmora::ui
