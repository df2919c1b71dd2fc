/*
 * Checks a notice that shows a message and a button near the bottom of the screen and hides itself
 * after a while. `show` sets the texts, computes the frames from measured text and the screen
 * layout, and starts a timer on the executor. A later `show`, `hide`, a click or the notice's
 * destruction cancels that timer. A fake measurer and a manually advanced clock make sizes and
 * times exact.
 */
#include "presentation/views/SortNoticeView.h"

#include "base/ManualExecutor.h"
#include "platform/ui/Button.h"
#include "platform/ui/FakeWindowServer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"

#include <gtest/gtest.h>

namespace velmora::presentation {
namespace {

using base::Rect;

// A 1000 x 800 screen whose dot row starts at y 780, or one without dots.
GridLayoutEngine::Layout screen(bool withDots = true) {
    GridLayoutEngine::Layout layout;
    layout.screenSize = base::Size{1000, 800};
    if (withDots) {
        layout.pageDotFrames = {Rect::make(480, 780, 7, 7), Rect::make(497, 780, 7, 7)};
    }
    return layout;
}

class SortNoticeViewTest : public ::testing::Test {
protected:
    // The measurer and the executor come before the notice, which is built from both. They are
    // also destroyed after it, which matters because a notice going away cancels its timer on the
    // executor.
    ui::testing::FakeTextMeasurer measurer; // 7 points a byte, 16 a line
    base::ManualExecutor executor;
    std::shared_ptr<SortNoticeView> notice = std::make_shared<SortNoticeView>(measurer, executor);
};

TEST_F(SortNoticeViewTest, StartsHiddenAsAnAccessibleGroupWithItsButton) {
    EXPECT_TRUE(notice->isHidden());
    EXPECT_TRUE(notice->isFlipped());
    EXPECT_EQ(notice->accessibilityIdentifier(), "palisor.sortNotice");
    EXPECT_EQ(notice->accessibilityRole(), ui::AccessibilityRole::group);
    EXPECT_EQ(notice->button().accessibilityIdentifier(), "palisor.sortNotice.custom");
    EXPECT_EQ(notice->label().font(), ui::Font::system(13));
    EXPECT_EQ(notice->label().textColor(), ui::Color::white(1, 0.9));
    EXPECT_EQ(notice->layer().cornerRadius(), 12);
    EXPECT_EQ(notice->layer().backgroundColor(), ui::Color::white(0, 0.35));
    EXPECT_EQ(notice->layer().borderColor(), ui::Color::white(1, 0.18));
}

// The width is 14 + 21 + 14 + 42 + 14 = 105 and the height 8 + 24 + 8 = 40, with the label centred
// at (40 - 16) / 2 = 12. Centring gives x = (1000 - 105) / 2 = 447.5. The top is 780 - 16 - 40 =
// 724 above the dots, or 800 - 16 - 40 = 744 without them.
TEST_F(SortNoticeViewTest, SitsCentredSixteenPointsAboveTheDotsOrTheBottomEdge) {
    // Label "abc": 21 x 16; button "Go": 14 + 28 wide, 16 + 8 high.
    notice->show("abc", "Go", screen());
    EXPECT_FALSE(notice->isHidden());
    EXPECT_EQ(notice->label().text(), "abc");
    EXPECT_EQ(notice->button().title(), "Go");
    EXPECT_EQ(notice->frame(), Rect::make(447.5, 724, 105, 40));
    EXPECT_EQ(notice->label().frame(), Rect::make(14, 12, 21, 16));
    EXPECT_EQ(notice->button().frame(), Rect::make(49, 8, 42, 24));

    notice->show("abc", "Go", screen(false));
    EXPECT_EQ(notice->frame(), Rect::make(447.5, 744, 105, 40));
}

TEST_F(SortNoticeViewTest, HidesFourSecondsAfterTheLastShow) {
    notice->show("abc", "Go", screen());
    executor.advance(3);
    notice->show("abc", "Go", screen());
    // The clock is now at 6.9 seconds. The first timer would have fired at 4, the second is due at
    // 3 + 4 = 7.
    executor.advance(3.9);
    EXPECT_FALSE(notice->isHidden());
    EXPECT_EQ(executor.pendingCount(), 1u); // the first timer was cancelled
    executor.advance(0.2);
    EXPECT_TRUE(notice->isHidden());
    EXPECT_EQ(executor.pendingCount(), 0u);
}

TEST_F(SortNoticeViewTest, AGoneNoticeIsNeverTouchedByItsTimer) {
    notice->show("abc", "Go", screen());
    notice.reset();
    EXPECT_EQ(executor.pendingCount(), 0u);
    // Runs past the 4 second mark, where a timer left behind would reach into the destroyed
    // notice.
    executor.advance(5);
}

TEST_F(SortNoticeViewTest, TheButtonHidesTheNoticeAndAsksForTheCustomOrder) {
    int asked = 0;
    notice->onAction = [&] { ++asked; };
    notice->show("abc", "Go", screen());
    // A click does three things: it hides the notice, cancels the timer and calls `onAction` once.
    notice->button().performClick();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(notice->isHidden());
    EXPECT_EQ(executor.pendingCount(), 0u);

    notice->show("abc", "Go", screen());
    notice->hide();
    EXPECT_TRUE(notice->isHidden());
    EXPECT_EQ(executor.pendingCount(), 0u);
    notice->onAction = nullptr;
    notice->performAction();
    // Still 1: `hide` does not count as choosing the action, and `performAction` accepts an empty
    // `onAction`.
    EXPECT_EQ(asked, 1);
}

// Custom order gets a sentence of its own, since dragging is possible there and the pattern of the
// other three would be untrue.
TEST(SortNoticeMessageTest, NamesTheActiveOrderWithTypographicApostrophes) {
    using core::SortMode;
    EXPECT_EQ(SortNoticeView::sortedMessage(SortMode::name),
              "Sorted by name, so icons can\u2019t be dragged.");
    EXPECT_EQ(SortNoticeView::sortedMessage(SortMode::dateAdded),
              "Sorted by date added, so icons can\u2019t be dragged.");
    EXPECT_EQ(SortNoticeView::sortedMessage(SortMode::lastOpened),
              "Sorted by last opened, so icons can\u2019t be dragged.");
    EXPECT_EQ(SortNoticeView::sortedMessage(SortMode::custom),
              "Icons can be arranged only in Custom order.");
}

} // namespace
} // namespace velmora::presentation
