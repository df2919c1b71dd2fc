// The controller's core: what it shows from the catalog and the layout, the status line, the
// display options and the operations the runtime and the window call.
#include "LauncherHarness.h"

#include "presentation/views/EmptyStateView.h"
#include "platform/ui/Image.h"
#include "presentation/views/PageDotView.h"

#include <algorithm>

namespace velmora::presentation::testing {
namespace {

using core::LayoutItem;

// GoogleTest builds a new fixture object for each test, so catalog generations, status text and
// recorded requests start afresh every time.
class LauncherViewControllerTest : public LauncherHarness {};

TEST_F(LauncherViewControllerTest, BeforeTheFirstCatalogOnlyTheChromeAndLoadingShow) {
    open();
    vc->render(false);
    const MainSurface& surface = vc->surfaceForTesting();
    EXPECT_EQ(vc->mainViewsForTesting().size(), 0u);
    EXPECT_TRUE(surface.dotViews().empty()); // one page, no dots
    EXPECT_FALSE(surface.searchContainer().frame().isEmpty());
    ASSERT_NE(surface.emptyState(), nullptr);
    EXPECT_FALSE(surface.emptyState()->isHidden());
    EXPECT_EQ(surface.emptyState()->label().text(), "Loading…");
    EXPECT_EQ(surface.emptyState()->label().font().pointSize, 20);
}

TEST_F(LauncherViewControllerTest, TheDemoHomeShowsItsFirstPageInSlotOrder) {
    openDemo();
    const auto& cells = vc->mainCellsForTesting();
    // An assertion rather than an expectation, because the loop below indexes the page by slot and
    // would go on with a wrong count.
    ASSERT_EQ(cells.size(), 35u);
    const auto& screen = content().mainScreens.at(0);
    for (std::size_t slot = 0; slot < cells.size(); ++slot) {
        EXPECT_EQ(cells[slot].item, screen.items[slot]);
        EXPECT_NE(viewOf(cells[slot].item), nullptr);
    }
    // The dot count equals the page count only from two pages on, since a single page shows no
    // dots.
    EXPECT_GE(content().mainScreens.size(), 2u);
    EXPECT_EQ(vc->surfaceForTesting().dotViews().size(), content().mainScreens.size());
    EXPECT_TRUE(vc->surfaceForTesting().emptyState() == nullptr ||
                vc->surfaceForTesting().emptyState()->isHidden());
}

TEST_F(LauncherViewControllerTest, TheStatusLineShowsTheErrorElseTheStatusText) {
    statusText = "Updating…";
    openSmall();
    // The reference is held through every later step, so the test relies on the status line
    // updating this one label instead of replacing it.
    const ui::Label& status = *vc->surfaceForTesting().statusLine().label();
    EXPECT_FALSE(status.isHidden());
    EXPECT_EQ(status.text(), "Updating…");
    // The layout's own failures reach the status line through the coordinator.
    coordinator->onPersistenceFailure(core::LauncherError::storageFailure("disk full"));
    // The failure was raised with "disk full" and is compared with one made from "x": the shown
    // message depends on the kind of error, not on its detail.
    EXPECT_EQ(status.text(), core::LauncherError::storageFailure("x").localizedMessage());
    EXPECT_EQ(viewLines.back(), "failure kind=storageFailure");
    // Opening an application clears it.
    click(iconCentre(1));
    EXPECT_EQ(requested.size(), 1u);
    // With the error gone the line falls back to the provider's text, which was there all along.
    EXPECT_EQ(status.text(), "Updating…");
    statusText = std::nullopt;
    // Changing the provider's text does not reach the label by itself here; the line has to be
    // rebuilt.
    vc->rebuildStatusLine();
    EXPECT_TRUE(status.isHidden());
}

TEST_F(LauncherViewControllerTest, SameOptionsAndDatesRenderOnce) {
    openSmall();
    const DisplayOptions options{{4, 2}, core::SortMode::custom, true};
    const int before = vc->renderCountForTesting();
    // The first call changes the options and renders; the second finds them equal and does
    // nothing, hence one render for two calls.
    vc->applyDisplayOptions(options);
    vc->applyDisplayOptions(options);
    EXPECT_EQ(vc->renderCountForTesting(), before + 1);
    // Dates matter only to the date orders.
    core::AppDatesByID dates;
    dates["bundle:alpha"].added = base::WallTime{};
    vc->updateAppDates(dates);
    EXPECT_EQ(vc->renderCountForTesting(), before + 1);
    vc->applyDisplayOptions(DisplayOptions{{4, 2}, core::SortMode::dateAdded, true});
    // Counted after the switch to the date order, so the render caused by the switch itself is
    // left out.
    const int sorted = vc->renderCountForTesting();
    dates["bundle:bravo"].added = base::WallTime{};
    vc->updateAppDates(dates);
    vc->updateAppDates(dates);
    EXPECT_EQ(vc->renderCountForTesting(), sorted + 1);
}

// Generations decide. With 5 taken, the 11 apps of generation 4 are dropped and 12 remain; the
// same 11 apps stamped 5 are accepted, so only a strictly lower generation is refused.
TEST_F(LauncherViewControllerTest, AnOlderCatalogIsIgnoredAndAnEqualOneTaken) {
    openSmall();
    vc->updateCatalog(smallCatalog(5), false);
    core::CatalogSnapshot older = smallCatalog(4);
    older.apps.pop_back();
    vc->updateCatalog(older, false);
    EXPECT_EQ(vc->contentForTesting().catalog()->apps.size(), 12u);
    older.generation = 5;
    vc->updateCatalog(older, false);
    EXPECT_EQ(vc->contentForTesting().catalog()->apps.size(), 11u);
}

TEST_F(LauncherViewControllerTest, NothingRendersWithoutASize) {
    open(smallLayout());
    window.setContentView(std::make_shared<ui::View>()); // the grid view leaves the window
    vc->view()->setFrame({});
    const int before = vc->renderCountForTesting();
    // The catalog is kept although nothing is drawn, as the single render after the resize below
    // shows its items.
    vc->updateCatalog(smallCatalog(), false);
    EXPECT_EQ(vc->renderCountForTesting(), before);
    EXPECT_EQ(vc->mainViewsForTesting().size(), 0u);
    // Given a size, it lays itself out.
    vc->view()->setFrame(base::Rect{{}, kScreen});
    EXPECT_EQ(vc->renderCountForTesting(), before + 1);
    // Twelve apps with Kilo and Lima inside the folder leave ten apps and the folder itself, 11
    // items that fit on one page.
    EXPECT_EQ(vc->mainViewsForTesting().size(), 11u);
    EXPECT_EQ(vc->backgroundLayer().bounds().size, kScreen);
}

TEST_F(LauncherViewControllerTest, AResizedWindowLaysTheGridOutAgain) {
    openSmall();
    // A copy, not a reference, so that the frame from before the resize is still there to compare
    // with.
    const base::Rect capsule = vc->surfaceForTesting().searchContainer().frame();
    window.setContentSize(base::Size{1000, 700});
    EXPECT_NE(vc->surfaceForTesting().searchContainer().frame(), capsule);
    EXPECT_EQ(vc->backgroundLayer().bounds().size, (base::Size{1000, 700}));
    EXPECT_EQ(vc->mainLayoutForTesting()->screenSize, (base::Size{1000, 700}));
}

TEST_F(LauncherViewControllerTest, HiddenNamesComeBackDuringASearch) {
    openSmall();
    vc->applyDisplayOptions(DisplayOptions{{4, 2}, core::SortMode::custom, true});
    EXPECT_FALSE(viewOf(LayoutItem::app("bundle:alpha"))->showsName());
    type("al");
    EXPECT_TRUE(viewOf(LayoutItem::app("bundle:alpha"))->showsName());
    key(ui::keyCode::escape, "\x1b");
    EXPECT_FALSE(viewOf(LayoutItem::app("bundle:alpha"))->showsName());
}

TEST_F(LauncherViewControllerTest, SearchResultsPageByTheGridsCapacity) {
    // The two sides of the page boundary: 36 results need a second page for the last one and so
    // two dots, while 35 fill one page exactly and show none.
    for (const std::size_t count : {std::size_t{36}, std::size_t{35}}) {
        SCOPED_TRACE(count);
        core::CatalogSnapshot many{1, {}};
        for (std::size_t i = 0; i < count; ++i) {
            // Counting from 100 gives every name three digits, so text order and number order
            // agree.
            const std::string n = std::to_string(100 + i);
            many.apps.push_back(app("bundle:app" + n, "App " + n));
        }
        open();
        reconcile(many);
        vc->updateCatalog(many, false);
        type("app");
        const auto& dots = vc->surfaceForTesting().dotViews();
        EXPECT_EQ(dots.size(), count == 36 ? 2u : 0u);
        EXPECT_EQ(vc->mainCellsForTesting().size(), 35u);
    }
}

TEST_F(LauncherViewControllerTest, ARenderAskedForDuringARenderRunsAfterIt) {
    openSmall();
    int asked = 0;
    int depth = 0;
    int deepest = 0;
    // A status provider that renders, as a careless callback might.
    onStatusAsked = [&] {
        deepest = std::max(deepest, ++depth);
        // Only the first request renders again; without this guard each render would ask for
        // another without end.
        if (asked++ == 0) {
            vc->render(false);
        }
        --depth;
    };
    const int before = vc->renderCountForTesting();
    vc->render(false);
    // The callback captures this test's locals by reference, so it is dropped before they go out
    // of scope.
    onStatusAsked = nullptr;
    EXPECT_EQ(vc->renderCountForTesting(), before + 2); // the second ran after the first
    // A nested render would have entered the provider a second time before the first call
    // returned, making this 2. The inner request is only noted, and the provider is asked again
    // once the depth is back at 0.
    EXPECT_EQ(deepest, 1);
}

TEST_F(LauncherViewControllerTest, AFolderThatGoesAwayClosesItsPanel) {
    openSmall();
    click(iconCentre(0));
    ASSERT_NE(vc->folderPresenterForTesting().panel(), nullptr);
    core::CatalogSnapshot without = smallCatalog(2);
    // These two are all the folder holds, so removing them empties it and the folder itself leaves
    // the layout.
    without.apps.erase(without.apps.end() - 2, without.apps.end()); // Kilo and Lima
    vc->updateCatalog(without, false);
    // The closing has to show everywhere: in the scene's state, in the presenter, in the
    // accessibility tree and, for the folder's icon, in the grid.
    EXPECT_EQ(scene().openFolderID, std::nullopt);
    EXPECT_EQ(vc->folderPresenterForTesting().panel(), nullptr);
    EXPECT_EQ(vc->view()->findAccessibilityIdentifier("palisor.folderPanel"), nullptr);
    EXPECT_EQ(viewOf(LayoutItem::folder(toolsID())), nullptr);
}

TEST_F(LauncherViewControllerTest, TheBackdropFallsBackToThePlainColour) {
    openSmall();
    const ui::Layer& backdrop = vc->backgroundLayer();
    ASSERT_TRUE(backdrop.backgroundColor());
    EXPECT_EQ(*backdrop.backgroundColor(), ui::Color::white(0.07, 0.98));
    // Two by two pixels, so the vector must hold exactly four values.
    auto image = ui::Image::make(2, 2, ui::ColorSpace::sRGB, std::vector<std::uint32_t>(4, 0xFF336699));
    vc->setBackgroundImage(image);
    EXPECT_EQ(backdrop.contents(), image);
    // The image takes the place of the plain colour on the same layer instead of being drawn over
    // it.
    EXPECT_FALSE(backdrop.backgroundColor());
    EXPECT_EQ(backdrop.contentsGravity(), ui::ContentsGravity::resizeAspectFill);
}

} // namespace
} // namespace velmora::presentation::testing
