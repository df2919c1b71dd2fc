/*
 * Exercises a view that shows a message over a whole surface, with or without a boxed glyph above
 * the text. One show() call sets the text, font, colours and frames and decides what is hidden, so
 * the tests call it and then read the label, box and glyph back. With the glyph the sizes follow
 * the surface; without it they are fixed. The fixture works on the Qt window server, and a fake
 * server is used where a platform without symbols or a plain window is wanted.
 */
#include "presentation/views/EmptyStateView.h"

#include "base/Clock.h"
#include "platform/qt/QtTesting.h"
#include "platform/qt/QtWindowServer.h"
#include "platform/ui/FakeWindowServer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Path.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora::presentation {
namespace {

using base::Rect;

const VisualProfile& profile() {
    return VisualProfile::defaultProfile();
}

// The Qt window server draws the magnifying glass; the fake one draws no symbols.
class EmptyStateViewTest : public ::testing::Test {
protected:
    // Members are built top down and destroyed bottom up, so the clock exists before the server
    // that uses it, and the server outlives the fixture's hold on the view.
    qt::testing::FixedClock clock;
    qt::QtWindowServer server{clock};
    std::shared_ptr<EmptyStateView> view = std::make_shared<EmptyStateView>(profile(), server);
};

TEST_F(EmptyStateViewTest, StartsEmptyWithItsLabelBoxAndGlyph) {
    EXPECT_EQ(view->frame(), Rect{});
    EXPECT_TRUE(view->isFlipped());
    EXPECT_EQ(view->label().text(), "");
    EXPECT_EQ(view->label().accessibilityIdentifier(), "palisor.emptyLabel");
    EXPECT_EQ(view->label().alignment(), ui::TextAlignment::center);
    EXPECT_EQ(view->label().textColor(), ui::Color::white(1, 0.6));
    EXPECT_FALSE(view->box().fillColor());
    EXPECT_EQ(view->box().strokeColor(), ui::Color::white(1, 0.3));
    EXPECT_EQ(view->box().lineWidth(), 2);
    ASSERT_EQ(view->layer().sublayers().size(), 3u);
    EXPECT_EQ(view->layer().sublayers()[0].get(), &view->box());
    EXPECT_EQ(view->layer().sublayers()[1].get(), &view->glyph());
}

TEST_F(EmptyStateViewTest, ScalesTheGlyphBoxAndTextToTheScreen) {
    struct Case {
        base::Size screen;
        double textSize;
        double boxSide;
    };
    // Sizes shrink from 1512 x 982 but do not grow: doubling the screen keeps 21 and 98. A quarter
    // of it gives a box of 98 / 4 = 24.5, while the text, which would be 5.25, stops at its
    // minimum of 15.
    for (const Case c :
         {Case{{1512, 982}, 21, 98}, Case{{3024, 1964}, 21, 98}, Case{{378, 245.5}, 15, 24.5}}) {
        SCOPED_TRACE(c.screen.width);
        // Hidden beforehand, so the check after show() proves that show() itself reveals the view.
        view->setHidden(true);
        const double w = c.screen.width;
        const double h = c.screen.height;
        view->show("No Results", true, Rect::make(0, 0, w, h));
        EXPECT_FALSE(view->isHidden());
        EXPECT_EQ(view->frame(), Rect::make(0, 0, w, h));
        EXPECT_EQ(view->label().text(), "No Results");
        EXPECT_EQ(view->label().font(), ui::Font::system(c.textSize, ui::Font::Weight::regular));
        EXPECT_EQ(view->label().textColor(), ui::Color::white(1, 0.6));
        // A line is 1.4 times the text size, rounded up: 21 gives 29.4, so 30, and the label's top
        // is 589.2 - 15 = 574.2.
        const double line = std::ceil(1.4 * c.textSize);
        EXPECT_EQ(view->label().frame(), Rect::make(0, 0.6 * h - line / 2, w, line));

        const double b = c.boxSide;
        const Rect square = Rect::make(w / 2 - b / 2, 0.513 * h - b / 2, b, b);
        EXPECT_FALSE(view->box().isHidden());
        // The stroke is 2 wide and centred on its path, so an inset of 1 keeps its outer edge on
        // the square. A box of 98 gets a corner radius of 22.54.
        EXPECT_EQ(view->box().path(), ui::Path::roundedRect(square.insetBy(1, 1), 0.23 * b));
        EXPECT_FALSE(view->glyph().isHidden());
        ASSERT_TRUE(view->glyph().contents());
        EXPECT_NEAR(view->glyph().frame().midX(), square.midX(), 1e-9);
        EXPECT_NEAR(view->glyph().frame().midY(), square.midY(), 1e-9);
        // The symbol's point size is 0.3 of the box, drawn at the glyph's contents scale.
        EXPECT_NEAR(view->glyph().frame().width(), 0.3 * b, 1);
        EXPECT_EQ(view->glyph().contents()->width(),
                  static_cast<int>(
                      std::lround(view->glyph().frame().width() * view->glyph().contentsScale())));
    }
    // On the reference screen the label's centre lies at 0.6 of the height.
    view->show("No Results", true, Rect::make(0, 0, 1512, 982));
    EXPECT_NEAR(view->label().frame().midY(), 589.2, 1e-9);
}

TEST_F(EmptyStateViewTest, WithoutTheGlyphTheTextIsLightAndCentredOnAnyScreen) {
    for (const base::Size screen : {base::Size{1512, 982}, base::Size{400, 300}}) {
        view->show("Loading…", false, Rect::make(0, 0, screen.width, screen.height));
        EXPECT_EQ(view->label().font(), ui::Font::system(20, ui::Font::Weight::light));
        EXPECT_EQ(view->label().textColor(), ui::Color::white(1, 0.7));
        // Text of 20 points has a line of 28, and half of that is taken off the middle: on the 400
        // x 300 screen the label's top is 150 - 14 = 136.
        EXPECT_EQ(view->label().frame(), Rect::make(0, screen.height / 2 - 14, screen.width, 28));
        EXPECT_TRUE(view->box().isHidden());
        EXPECT_TRUE(view->glyph().isHidden());
        // This view has not been shown with a glyph yet, so a path here means that show() lays the
        // box out even while hiding it.
        EXPECT_FALSE(view->box().path().isEmpty());
    }
}

TEST_F(EmptyStateViewTest, AGlyphThatCannotBeDrawnIsHiddenNotLeftStale) {
    view->show("No Results", true, Rect::make(0, 0, 1512, 982));
    // An image must be there first, or the later check for cleared contents would pass without
    // testing anything.
    ASSERT_TRUE(view->glyph().contents());
    // A surface with no size has no box to draw a symbol for.
    view->show("No Results", true, Rect::make(0, 0, 0, 0));
    EXPECT_TRUE(view->glyph().isHidden());
    EXPECT_FALSE(view->glyph().contents());
    EXPECT_EQ(view->label().font().pointSize, 15);

    // A platform without symbols keeps the box and the text.
    ui::testing::FakeWindowServer plain;
    auto bare = std::make_shared<EmptyStateView>(profile(), plain);
    bare->show("No Results", true, Rect::make(0, 0, 1512, 982));
    EXPECT_TRUE(bare->glyph().isHidden());
    EXPECT_FALSE(bare->box().isHidden());
    EXPECT_NEAR(bare->label().frame().midY(), 0.6 * 982, 1e-9);
}

TEST_F(EmptyStateViewTest, ClicksPassToTheViewsBelow) {
    ui::testing::FakeWindowServer plain;
    ui::Window window(plain, Rect::make(0, 0, 400, 300), 0);
    auto below = std::make_shared<ui::View>(Rect::make(0, 0, 400, 300));
    window.contentView()->addSubview(below);
    window.contentView()->addSubview(view);
    view->show("No Applications Found", false, Rect::make(0, 0, 400, 300));
    // The point is the middle of the surface, where the text lies, and the empty-state view was
    // added last, in front of the other one. Getting the rear view back shows that neither the
    // message nor its full-size frame catches the click.
    EXPECT_EQ(window.contentView()->hitTest(base::Point{200, 150}), below.get());
}

} // namespace
} // namespace velmora::presentation
