// The controller's core: what it shows from the catalog and the layout, the status line, the
// display options and the operations the runtime and the window call.
#include "LauncherHarness.h"

#include "presentation/views/EmptyStateView.h"
#include "presentation/views/PageDotView.h"

namespace velmora::presentation::testing {
namespace {

using core::LayoutItem;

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
    ASSERT_EQ(cells.size(), 35u);
    const auto& screen = content().mainScreens.at(0);
    for (std::size_t slot = 0; slot < cells.size(); ++slot) {
        EXPECT_EQ(cells[slot].item, screen.items[slot]);
        EXPECT_NE(viewOf(cells[slot].item), nullptr);
    }
    EXPECT_GE(content().mainScreens.size(), 2u);
    EXPECT_EQ(vc->surfaceForTesting().dotViews().size(), content().mainScreens.size());
    EXPECT_TRUE(vc->surfaceForTesting().emptyState() == nullptr ||
                vc->surfaceForTesting().emptyState()->isHidden());
}

} // namespace
} // namespace velmora::presentation::testing
