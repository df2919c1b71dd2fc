// The eased page slides of the main pages and of the open folder on the animator's virtual
// time, and the warm-up that builds the views of the pages off screen while the launcher idles.
#include "LauncherHarness.h"

#include "platform/ui/MotionSettings.h"
#include "presentation/launcher/PageSlideAnimation.h"
#include "presentation/views/FolderPanelView.h"
#include "presentation/views/PageDotView.h"

namespace velmora::presentation::testing {
namespace {

using core::LayoutItem;
using Phase = ui::ScrollEvent::Phase;

class PageSlideTest : public LauncherHarness {
public:
    ~PageSlideTest() override { ui::MotionSettings::setReduceMotion(false); }

    PassThroughView& strip() const { return vc->surfaceForTesting().pageStrip(); }
    // Where the strip is shown now (its presentation), as a frame offset.
    double shownStripOffset() const {
        return strip().layer().presentation().position.x - kScreen.width / 2;
    }
    const ui::Animation* slide() const { return strip().layer().animation(PageSlideAnimation::key); }
    std::int64_t brightDot() const {
        for (const auto& dot : vc->surfaceForTesting().dotViews()) {
            if (dot->dotLayer().opacity() == 1.0) {
                return dot->pageIndex();
            }
        }
        return -1;
    }
    // The small layout on a grid of 2 × 2: the folder, Alpha, Bravo and Charlie on page 0,
    // Delta to Golf on page 1, Hotel to Juliet on page 2.
    void openThreePages() {
        open(smallLayout());
        vc->applyDisplayOptions(DisplayOptions{{2, 2}, core::SortMode::custom, false});
        vc->updateCatalog(smallCatalog(), false);
        settle();
    }
    // How many of `items` have a view.
    int built(std::initializer_list<const char*> ids) const {
        int count = 0;
        for (const char* id : ids) {
            count += viewOf(LayoutItem::app(id)) != nullptr;
        }
        return count;
    }
};

TEST_F(PageSlideTest, AKeyboardTurnSlidesTheStripEasedOntoTheNextPage) {
    openSmall();
    present();
    key(ui::keyCode::rightArrow, "\uF703", {.command = true});
    // Under way: the page is not turned yet, the dots show the destination at once.
    EXPECT_EQ(scene().page, 0);
    EXPECT_EQ(vc->slideStateForTesting().slideTarget, 1);
    EXPECT_EQ(brightDot(), 1);
    ASSERT_NE(slide(), nullptr);
    EXPECT_DOUBLE_EQ(slide()->duration(), 0.40);
    ASSERT_NE(viewOf(LayoutItem::app("bundle:hotel")), nullptr); // the page coming in is built
    step(0.1);
    const double early = shownStripOffset();
    step(0.1);
    const double later = shownStripOffset();
    EXPECT_LT(later, early);
    EXPECT_LT(early, 0);
    EXPECT_GT(later, -kScreen.width);
    // The curve starts fast: half of the way is behind after a quarter of the time.
    EXPECT_LT(early, -kScreen.width / 2);
    step(0.21);
    EXPECT_EQ(scene().page, 1);
    EXPECT_FALSE(vc->slideStateForTesting().showsNeighbourPages);
    EXPECT_DOUBLE_EQ(strip().frame().minX(), 0);
    EXPECT_DOUBLE_EQ(shownStripOffset(), 0);
    EXPECT_FALSE(viewOf(LayoutItem::app("bundle:hotel"))->isOffPage());
}

TEST_F(PageSlideTest, TheRestOfARunTakesLessTimeAndTowardsNoPageTheStripSpringsBack) {
    openSmall();
    present();
    vc->slidePage(1, -0.3 * kScreen.width); // released at 30 % of a page
    ASSERT_NE(slide(), nullptr);
    EXPECT_DOUBLE_EQ(slide()->duration(), 0.16 + 0.7 * 0.24);
    step(0.34);
    EXPECT_EQ(scene().page, 1);

    vc->slidePage(1, -200); // there is no page 2
    EXPECT_EQ(vc->slideStateForTesting().slideTarget, 1);
    EXPECT_DOUBLE_EQ(strip().frame().minX(), 0); // heading back to rest
    EXPECT_LT(shownStripOffset(), 0);
    step(0.5);
    EXPECT_EQ(scene().page, 1);
    EXPECT_DOUBLE_EQ(shownStripOffset(), 0);
}

TEST_F(PageSlideTest, ANearlyFinishedRunLandsAtOnceAndANewSlideCompletesTheRunningOne) {
    openSmall();
    present();
    vc->slidePage(1, -kScreen.width * 0.9995);
    EXPECT_EQ(scene().page, 1);
    EXPECT_EQ(slide(), nullptr);

    vc->slidePage(-1, 0);
    EXPECT_EQ(vc->slideStateForTesting().slideTarget, 0);
    step(0.1);
    vc->slidePage(1, 0); // the running slide lands first: page 0, then back towards page 1
    EXPECT_EQ(scene().page, 0);
    EXPECT_EQ(vc->slideStateForTesting().slideTarget, 1);
    step(0.45);
    EXPECT_EQ(scene().page, 1);
}

TEST_F(PageSlideTest, WithReducedMotionOrAHiddenWindowPagesTurnAtOnce) {
    openSmall();
    vc->slidePage(1, 0); // not on screen
    EXPECT_EQ(scene().page, 1);
    present();
    ui::MotionSettings::setReduceMotion(true);
    const base::Rect dot = vc->surfaceForTesting().dotViews().at(0)->frame();
    click({dot.midX(), dot.midY()});
    EXPECT_EQ(scene().page, 0);
    EXPECT_EQ(slide(), nullptr);
}

TEST_F(PageSlideTest, TheFoldersPagesSlideAndAnEarlyFinishOutrunsTheOldCompletion) {
    openBigFolder();
    present();
    click(iconCentre(0));
    ASSERT_EQ(scene().openFolderID, toolsID());
    FolderPanelView& panel = *vc->folderPresenterForTesting().panel();
    scroll(Phase::began, -10);
    scroll(Phase::changed, -800);
    scroll(Phase::ended, 0);
    EXPECT_TRUE(vc->slideStateForTesting().folderMotion);
    EXPECT_EQ(scene().folderPage, 0);
    EXPECT_EQ(panel.dotViews().at(1)->dotLayer().opacity(), 1.0);
    EXPECT_NE(panel.gridHost().layer().animation(PageSlideAnimation::key), nullptr);
    step(0.45);
    EXPECT_EQ(scene().folderPage, 1);
    EXPECT_FALSE(vc->slideStateForTesting().folderMotion);
    EXPECT_DOUBLE_EQ(panel.gridHost().frame().minX(), 0);

    // Back towards page 0, and a new swipe begins under way: that slide lands at once, and its
    // completion, arriving at the next frame, leaves the new slide running.
    scroll(Phase::began, 10);
    scroll(Phase::changed, 800);
    scroll(Phase::ended, 0);
    step(0.05);
    scroll(Phase::began, -10);
    EXPECT_EQ(scene().folderPage, 0);
    scroll(Phase::changed, -800);
    scroll(Phase::ended, 0);
    step(0.01);
    EXPECT_TRUE(vc->slideStateForTesting().folderMotion);
    EXPECT_EQ(scene().folderPage, 0);
    step(0.5);
    EXPECT_EQ(scene().folderPage, 1);
    EXPECT_DOUBLE_EQ(panel.gridHost().frame().minX(), 0);
}

TEST_F(PageSlideTest, OffScreenViewsAreBuiltOnePerStepOnlyWhileTheLauncherIdles) {
    openThreePages();
    // At rest only the shown page is built; the others wait for the warm-up.
    EXPECT_EQ(built({"bundle:delta", "bundle:hotel"}), 0);
    main.advance(1); // the window is not on screen: no step builds anything
    EXPECT_EQ(built({"bundle:delta", "bundle:hotel"}), 0);

    window.orderFront();
    display.toggle(); // showing, not yet shown: the steps wait
    vc->render(false);
    main.advance(0.5);
    EXPECT_EQ(built({"bundle:delta"}), 0);
    display.tick(1.0);

    main.advance(0.031);
    EXPECT_EQ(built({"bundle:delta", "bundle:echo", "bundle:foxtrot", "bundle:golf"}), 1);
    main.advance(0.031);
    EXPECT_EQ(built({"bundle:delta", "bundle:echo", "bundle:foxtrot", "bundle:golf"}), 2);
    // A swipe holds the warm-up back.
    scroll(Phase::began, -10);
    scroll(Phase::changed, -20);
    const std::size_t during = vc->mainViewsForTesting().size();
    main.advance(0.2);
    EXPECT_EQ(vc->mainViewsForTesting().size(), during);
    scroll(Phase::cancelled, 0);
    step(0.5); // the strip springs back
    // Once idle again the rest follows, nearest page first, and then the steps stop.
    main.advance(0.5);
    EXPECT_EQ(built({"bundle:delta", "bundle:echo", "bundle:foxtrot", "bundle:golf",
                     "bundle:hotel", "bundle:india", "bundle:juliet"}),
              7);
    EXPECT_TRUE(viewOf(LayoutItem::app("bundle:hotel"))->isOffPage());
    EXPECT_FALSE(vc->slideStateForTesting().neighbourWarmupScheduled);
    EXPECT_EQ(vc->slideStateForTesting().neighbourWarmBudget, 0);
}

} // namespace
} // namespace velmora::presentation::testing
