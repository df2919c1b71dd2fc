// Two-finger swipes over the main pages and the open folder's pages, and the scrolls that
// must not turn a page.
#include "LauncherHarness.h"

#include "presentation/views/FolderPanelView.h"
#include "presentation/views/PageDotView.h"

namespace velmora::presentation::testing {
namespace {

using core::LayoutItem;
using Phase = ui::ScrollEvent::Phase;

class ScrollPagingTest : public LauncherHarness {
public:
    double stripOffset() const { return vc->surfaceForTesting().pageStrip().frame().minX(); }
    std::int64_t brightDot() const {
        for (const auto& dot : vc->surfaceForTesting().dotViews()) {
            if (dot->dotLayer().opacity() == 1.0) {
                return dot->pageIndex();
            }
        }
        return -1;
    }
};

TEST_F(ScrollPagingTest, ASwipeFarEnoughTurnsToTheNextPage) {
    openSmall();
    scroll(Phase::began, -10);
    EXPECT_TRUE(vc->slideStateForTesting().showsNeighbourPages);
    // The next page is laid out a screen width to the right, ready to slide in.
    ASSERT_NE(viewOf(LayoutItem::app("bundle:hotel")), nullptr);
    EXPECT_GE(viewOf(LayoutItem::app("bundle:hotel"))->frame().minX(), kScreen.width);
    EXPECT_TRUE(viewOf(LayoutItem::app("bundle:hotel"))->isOffPage());

    scroll(Phase::changed, -400);
    EXPECT_DOUBLE_EQ(stripOffset(), -410);
    EXPECT_EQ(brightDot(), 0);
    scroll(Phase::changed, -400);
    EXPECT_DOUBLE_EQ(stripOffset(), -810);
    EXPECT_EQ(brightDot(), 1); // past half a page the dots show the page coming
    scroll(Phase::ended, 0);
    EXPECT_EQ(scene().page, 1);
    EXPECT_DOUBLE_EQ(stripOffset(), 0);
    EXPECT_FALSE(vc->slideStateForTesting().showsNeighbourPages);
    EXPECT_FALSE(viewOf(LayoutItem::app("bundle:hotel"))->isOffPage());
    EXPECT_EQ(viewOf(LayoutItem::app("bundle:hotel"))->frame().minX(),
              vc->mainCellsForTesting().at(0).cell.minX());
}

TEST_F(ScrollPagingTest, AShortSwipeAndOneTowardsNoPageSpringBack) {
    openSmall();
    scroll(Phase::began, -10);
    scroll(Phase::changed, -90);
    clock.advance(0.5); // the fingers rest before lifting: no flick
    scroll(Phase::ended, 0);
    EXPECT_EQ(scene().page, 0);
    EXPECT_DOUBLE_EQ(stripOffset(), 0);
    // Towards the left of the first page there is nothing.
    scroll(Phase::began, 10);
    scroll(Phase::changed, 900);
    EXPECT_LT(stripOffset(), 900 * 0.31); // resisted
    scroll(Phase::ended, 0);
    EXPECT_EQ(scene().page, 0);
}

TEST_F(ScrollPagingTest, MomentumAndWheelScrollsNeverTurnAPage) {
    openSmall();
    for (int i = 0; i < 5; ++i) {
        scroll(Phase::none, -600, 0, Phase::changed); // coasting after the fingers lifted
        EXPECT_DOUBLE_EQ(stripOffset(), 0);
    }
    for (int i = 0; i < 5; ++i) {
        scroll(Phase::none, -600); // a classic wheel reports no phase at all
    }
    EXPECT_EQ(scene().page, 0);
    EXPECT_DOUBLE_EQ(stripOffset(), 0);
    EXPECT_FALSE(vc->slideStateForTesting().showsNeighbourPages);
}

TEST_F(ScrollPagingTest, TheOpenFoldersPagesSwipeInsideThePanel) {
    core::CatalogSnapshot catalog = smallCatalog();
    core::LayoutDocument document = smallLayout();
    core::LayoutFolder& tools = document.folders.at(0);
    for (int i = 0; i < 30; ++i) {
        const std::string id = "bundle:tool" + std::to_string(10 + i);
        catalog.apps.push_back(app(id, "Tool " + std::to_string(10 + i)));
        tools.pages.at(0).appIDs.push_back(id);
    }
    // Twenty-eight to a folder page: the folder has two.
    tools.pages.push_back({base::Uuid::random(), {}});
    auto& first = tools.pages.at(0).appIDs;
    tools.pages.at(1).appIDs.assign(first.begin() + 28, first.end());
    first.erase(first.begin() + 28, first.end());
    open(document);
    vc->updateCatalog(catalog, false);
    settle();
    click(iconCentre(0));
    ASSERT_EQ(scene().openFolderID, toolsID());
    FolderPanelView& panel = *vc->folderPresenterForTesting().panel();
    ASSERT_EQ(panel.dotViews().size(), 2u);
    EXPECT_EQ(vc->folderPresenterForTesting().cells().size(), 28u);

    scroll(Phase::began, -10);
    EXPECT_TRUE(vc->slideStateForTesting().folderMotion);
    scroll(Phase::changed, -800); // more than half the plate
    EXPECT_DOUBLE_EQ(panel.gridHost().frame().minX(), -810);
    EXPECT_EQ(scene().page, 0);
    scroll(Phase::ended, 0);
    EXPECT_EQ(scene().folderPage, 1);
    EXPECT_FALSE(vc->slideStateForTesting().folderMotion);
    EXPECT_DOUBLE_EQ(panel.gridHost().frame().minX(), 0);
    EXPECT_EQ(vc->folderPresenterForTesting().cells().size(), 4u);
    EXPECT_EQ(panel.dotViews()[1]->dotLayer().opacity(), 1.0);
    EXPECT_DOUBLE_EQ(stripOffset(), 0); // the main pages never moved
    // The keyboard turns the folder's pages back, at once.
    key(ui::keyCode::leftArrow, "\uF702", {.command = true});
    EXPECT_EQ(scene().folderPage, 0);
    // A click on a folder dot goes to its page.
    const base::Rect dot = panel.dotViews()[1]->frame();
    click({dot.midX(), dot.midY()});
    EXPECT_EQ(scene().folderPage, 1);
    EXPECT_EQ(scene().openFolderID, toolsID());
}

} // namespace
} // namespace velmora::presentation::testing
