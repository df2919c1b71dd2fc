/*
 * Exercises a panel that draws a folder's plate, a gradient rim, a name field, a clipped grid area
 * and a row of page dots. apply() takes a geometry from the layout engine and places the plate,
 * rim, masks and name; rebuildDots() then centres the dots on that plate, so it comes after
 * apply(). A click on a dot returns through the callback given to rebuildDots(), and that callback
 * may rebuild the row again. Tests of hit testing and of the accessibility frame put the panel
 * into a view tree or a window, since both depend on the surroundings.
 */
#include "presentation/views/FolderPanelView.h"

#include "platform/ui/Animator.h"
#include "platform/ui/FakeWindowServer.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ManualMediaClock.h"
#include "platform/ui/Path.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "presentation/views/LauncherItemView.h"
#include "presentation/views/PageDotView.h"
#include "presentation/views/PassThroughView.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora::presentation {
namespace {

using base::Point;
using base::Rect;

constexpr base::Size kScreen{1512, 982};

class FolderPanelViewTest : public ::testing::Test {
protected:
    // The geometry is computed for kScreen, the size the panel is built with, so its rectangles
    // can be compared directly with the panel's own coordinates.
    GridLayoutEngine::FolderGeometry geometry(std::int64_t pages = 1) const {
        return GridLayoutEngine(profile).folderGeometry(kScreen, pages);
    }
    // Every animation on the panel's own layers.
    bool animates() const {
        // The casts give the listed pointers one common type; a braced list in a range-for cannot
        // be deduced from pointers to different layer classes.
        for (const ui::Layer* layer :
             {&panel->plateLayer(), static_cast<ui::Layer*>(&panel->rimGradient()),
              static_cast<ui::Layer*>(&panel->rimMask()),
              static_cast<ui::Layer*>(&panel->gridMask()), &panel->nameField().layer()}) {
            if (layer->hasAnimations()) {
                return true;
            }
        }
        return false;
    }

    const VisualProfile& profile = VisualProfile::defaultProfile();
    ui::ManualMediaClock clock;
    ui::Animator animator{clock};
    std::shared_ptr<FolderPanelView> panel =
        std::make_shared<FolderPanelView>(Rect::make(0, 0, kScreen.width, kScreen.height));
};

TEST_F(FolderPanelViewTest, IsBuiltTransparentWithItsLayersAndViewsInOrder) {
    EXPECT_TRUE(panel->isFlipped());
    EXPECT_EQ(panel->accessibilityIdentifier(), "palisor.folderPanel");
    EXPECT_EQ(panel->accessibilityRole(), ui::AccessibilityRole::group);
    EXPECT_EQ(panel->nameField().accessibilityIdentifier(), "palisor.folderNameField");
    EXPECT_EQ(panel->nameField().alignment(), ui::TextAlignment::center);
    EXPECT_EQ(panel->nameField().textColor(), ui::Color::white(1, 0.88));
    EXPECT_EQ(panel->nameField().text(), "");
    EXPECT_EQ(panel->gridViewport().frame(), panel->bounds());
    EXPECT_EQ(panel->gridHost().frame(), panel->bounds());
    // Masks are compared by address: the accessors must return the very objects installed on the
    // layers, or changes made through them would not show.
    EXPECT_EQ(panel->gridViewport().layer().mask().get(), &panel->gridMask());
    EXPECT_EQ(panel->rimGradient().mask().get(), &panel->rimMask());

    const auto& layers = panel->layer().sublayers();
    ASSERT_EQ(layers.size(), 4u);
    EXPECT_EQ(layers[0].get(), &panel->plateLayer());
    EXPECT_EQ(layers[1].get(), &panel->rimGradient());
    EXPECT_EQ(layers[2].get(), &panel->nameField().layer());
    EXPECT_EQ(layers[3].get(), &panel->gridViewport().layer());

    // Before the first apply the plate is empty and the mask clips everything.
    EXPECT_EQ(panel->plateFrame(), Rect{});
    EXPECT_TRUE(panel->gridMask().path().isEmpty());

    // The grid host has to follow the panel's size, as it does not keep the size it was built
    // with.
    panel->setFrameSize(base::Size{800, 600});
    EXPECT_EQ(panel->gridHost().frame(), Rect::make(0, 0, 800, 600));
}

TEST_F(FolderPanelViewTest, AppliesAFolderGeometryWithoutAnimating) {
    panel->layer().markTreePresentedForTesting();
    // The masks are not among the sublayers, so each is marked as presented by itself.
    panel->gridMask().markPresented();
    panel->rimMask().markPresented();
    const auto g = geometry();
    // The first round moves the layers from their empty state to the plate, the second repeats the
    // same values. Neither may leave an animation behind.
    for (int round = 0; round < 2; ++round) {
        panel->apply(g, profile);
        EXPECT_FALSE(animates());
    }
    // The plate is centred across the screen: 94.5 + 1323 + 94.5 = 1512. It reaches from 200 down
    // to 856.
    const Rect plate = Rect::make(94.5, 200, 1323, 656);
    EXPECT_EQ(panel->plateFrame(), plate);
    EXPECT_EQ(panel->gridMask().frame(), panel->bounds());
    EXPECT_EQ(panel->gridMask().path(), ui::Path::rect(plate));
    EXPECT_EQ(panel->plateLayer().frame(), plate);
    EXPECT_EQ(panel->plateLayer().cornerRadius(), 37);
    EXPECT_EQ(panel->plateLayer().backgroundColor(), ui::Color::white(0, 0.1));
    EXPECT_TRUE(panel->plateLayer().hasContinuousCorners());

    const ui::GradientLayer& rim = panel->rimGradient();
    EXPECT_EQ(rim.frame(), plate);
    ASSERT_EQ(rim.colors().size(), 4u);
    // Each alpha is a stop's own strength times 0.42, which makes 0.42, 0.0504, 0.0504 and 0.378:
    // bright ends with a faint middle between the stops at 0.12 and 0.88.
    EXPECT_DOUBLE_EQ(rim.colors()[0].alpha, 0.42);
    EXPECT_DOUBLE_EQ(rim.colors()[1].alpha, 0.12 * 0.42);
    EXPECT_DOUBLE_EQ(rim.colors()[2].alpha, 0.12 * 0.42);
    EXPECT_DOUBLE_EQ(rim.colors()[3].alpha, 0.9 * 0.42);
    EXPECT_EQ(rim.locations(), (std::vector<double>{0, 0.12, 0.88, 1}));
    // The mask lives in the rim layer's coordinates, so it starts at 0, 0 and not at the plate's
    // origin.
    EXPECT_EQ(panel->rimMask().frame(), Rect::make(0, 0, 1323, 656));
    // The path is inset by half of the 1 point line, so the stroke stays inside the plate: 1323 -
    // 1 = 1322, 656 - 1 = 655, and the radius is 37 - 0.5 = 36.5.
    EXPECT_EQ(panel->rimMask().path(),
              ui::Path::roundedRect(Rect::make(0.5, 0.5, 1322, 655), 36.5));
    EXPECT_EQ(panel->rimMask().lineWidth(), 1);
    EXPECT_FALSE(panel->rimMask().fillColor());

    // The name shares the plate's left edge and width. It ends at 139 + 33 = 172, which leaves 28
    // above the plate's top at 200.
    EXPECT_EQ(panel->nameField().frame(), Rect::make(94.5, 139, 1323, 33));
    EXPECT_EQ(panel->nameField().font(), ui::Font::system(25));

    // A plate rounder than nothing gets a square rim, not a negative radius.
    auto square = g;
    // Taking half a line off 0.2 would give -0.3, so the rim's radius is held at 0.
    square.cornerRadius = 0.2;
    panel->apply(square, profile);
    EXPECT_EQ(panel->rimMask().path(), ui::Path::roundedRect(Rect::make(0.5, 0.5, 1322, 655), 0));
}

TEST_F(FolderPanelViewTest, DotsAreCentredUnderThePlateAndOnlyForSeveralPages) {
    const auto g = geometry(2);
    panel->apply(g, profile);
    for (std::int64_t pages : {0, 1}) {
        panel->rebuildDots(pages, 0, 7, 10, g.pageDotY, [](std::int64_t) {});
        EXPECT_TRUE(panel->dotViews().empty()) << pages;
    }
    std::vector<std::int64_t> activated;
    // The last page is the current one here, so the second dot is the opaque one. The callback
    // records the index it is given, which shows which dot was activated.
    panel->rebuildDots(2, 1, 7, 10, g.pageDotY, [&](std::int64_t i) { activated.push_back(i); });
    ASSERT_EQ(panel->dotViews().size(), 2u);
    const auto& dots = panel->dotViews();
    const double left = dots[0]->frame().midX();
    const double right = dots[1]->frame().midX();
    // The distance between centres is the sum of the two sizes passed in, 7 + 10. Two dots
    // therefore lie 8.5 to either side of the plate's middle.
    EXPECT_DOUBLE_EQ(right - left, 17);
    EXPECT_DOUBLE_EQ((left + right) / 2, panel->plateFrame().midX());
    EXPECT_DOUBLE_EQ(dots[0]->frame().minY() + 5, g.pageDotY);
    EXPECT_EQ(dots[0]->dotLayer().opacity(), 0.35);
    EXPECT_EQ(dots[1]->dotLayer().opacity(), 1.0);
    EXPECT_EQ(dots[1]->superview(), panel.get());
    // The dots come after the grid viewport among the subviews, so the grid area, which fills the
    // panel, does not cover them.
    EXPECT_EQ(panel->subviews().back(), dots[1]);

    // A rebuild moves the dots it keeps instead of making new ones.
    const PageDotView* first = dots[0].get();
    panel->rebuildDots(3, 0, 7, 10, g.pageDotY, [&](std::int64_t i) { activated.push_back(i); });
    ASSERT_EQ(panel->dotViews().size(), 3u);
    EXPECT_EQ(panel->dotViews()[0].get(), first);
    EXPECT_EQ(panel->dotViews()[0]->dotLayer().opacity(), 1.0);
    // With an odd count the middle dot takes the plate's centre, so the kept dots have to move
    // when the row grows.
    EXPECT_DOUBLE_EQ(panel->dotViews()[1]->frame().midX(), panel->plateFrame().midX());
    panel->dotViews()[2]->onActivate();
    // A single entry also shows that rebuilding the row does not call the callback by itself.
    EXPECT_EQ(activated, (std::vector<std::int64_t>{2}));
}

TEST_F(FolderPanelViewTest, ADotMayRebuildTheDotsFromItsOwnClick) {
    ui::testing::FakeWindowServer server;
    ui::Window window(server, Rect::make(0, 0, kScreen.width, kScreen.height), 0);
    auto root = std::make_shared<ui::View>(Rect::make(0, 0, kScreen.width, kScreen.height), true);
    window.setContentView(root);
    root->addSubview(panel);
    const auto g = geometry(3);
    panel->apply(g, profile);

    // As the view controller does: the activation renders, and the render rebuilds the dots.
    std::vector<std::int64_t> pages;
    // Declared before it is assigned because the lambda hands this same function to rebuildDots().
    // It captures the locals by reference, so they must stay alive as long as dots can be clicked.
    std::function<void(std::int64_t)> activate;
    std::int64_t pageCount = 3;
    activate = [&](std::int64_t i) {
        pages.push_back(i);
        panel->rebuildDots(pageCount, i, 7, 10, g.pageDotY, activate);
    };
    panel->rebuildDots(pageCount, 0, 7, 10, g.pageDotY, activate);
    auto clickDot = [&](std::size_t i) {
        // The frame is copied before the event is sent, because the click may remove the dot it
        // belongs to.
        const Rect frame = panel->dotViews().at(i)->frame();
        ui::MouseEvent down;
        down.type = ui::MouseEvent::Type::leftMouseDown;
        // Window points count y upwards from the bottom while the panel counts downwards, so the
        // height is mirrored. Without this the click would land at the wrong height.
        down.locationInWindow = Point{frame.midX(), kScreen.height - frame.midY()};
        window.sendEvent(down);
    };
    clickDot(2);
    EXPECT_EQ(panel->dotViews()[2]->dotLayer().opacity(), 1.0);
    // The folder lost a page meanwhile: the clicked dot itself goes away during its click.
    pageCount = 2;
    clickDot(2);
    EXPECT_EQ(panel->dotViews().size(), 2u);
    // One page needs no dots, so the clicked dot and its remaining neighbour both go away during
    // this click.
    pageCount = 1;
    clickDot(0);
    EXPECT_TRUE(panel->dotViews().empty());
    // Each click must arrive once, including the two whose dots were removed while handling them.
    EXPECT_EQ(pages, (std::vector<std::int64_t>{2, 2, 0}));
}

TEST_F(FolderPanelViewTest, OnlyTheNameFieldAndTheDotsTakeClicks) {
    ui::testing::FakeWindowServer server;
    auto root = std::make_shared<ui::View>(panel->frame(), true); // points in the panel's space
    root->addSubview(panel);
    panel->apply(geometry(2), profile);
    panel->rebuildDots(2, 0, 7, 10, geometry(2).pageDotY, [](std::int64_t) {});
    auto item = std::make_shared<LauncherItemView>(core::LayoutItem::app("bundle:a"), server);
    item->setFrame(Rect::make(106, 220.5, 166, 128));
    panel->gridHost().addSubview(item);
    // An ordinary view in the grid host still takes its click. The grid area therefore lets points
    // through to its children, and the null result for the item is particular to the item view.
    auto plain = std::make_shared<ui::View>(Rect::make(400, 400, 50, 50));
    panel->gridHost().addSubview(plain);

    ui::View& view = *panel;
    EXPECT_EQ(view.hitTest(Point{150, 250}), nullptr); // an item view
    EXPECT_EQ(view.hitTest(Point{700, 600}), nullptr); // the plate's empty area
    EXPECT_EQ(view.hitTest(Point{20, 20}), nullptr);   // outside the plate
    EXPECT_EQ(view.hitTest(Point{756, 150}), &panel->nameField());
    const Rect dot = panel->dotViews()[0]->frame();
    EXPECT_EQ(view.hitTest(Point{dot.midX(), dot.midY()}), panel->dotViews()[0].get());
    EXPECT_EQ(view.hitTest(Point{420, 420}), plain.get());
}

TEST_F(FolderPanelViewTest, TheAccessibilityFrameCoversThePlateAndTheName) {
    panel->apply(geometry(), profile);
    EXPECT_EQ(panel->accessibilityFrame(), Rect{}); // the standard frame: no window, no screen

    ui::testing::FakeWindowServer server;
    ui::Window window(server, Rect::make(100, 50, kScreen.width, kScreen.height), 0);
    window.contentView()->addSubview(panel);
    const Rect covered = Rect::make(94.5, 139, 1323, 717); // name band top to plate bottom
    // The content view is not flipped: y runs up from the window's bottom edge.
    EXPECT_EQ(panel->accessibilityFrame(),
              Rect::make(100 + 94.5, 50 + kScreen.height - covered.maxY(), 1323, 717));
}

} // namespace
} // namespace velmora::presentation
