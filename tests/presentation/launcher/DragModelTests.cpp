// The drag's pure rules: the edge zones, the page under a drag, and what a release means.
#include "presentation/launcher/DropContext.h"
#include "presentation/launcher/DropPlan.h"
#include "presentation/launcher/EdgeZone.h"

#include <gtest/gtest.h>

namespace velmora::presentation {
namespace {

using core::LayoutItem;
using Action = DragDropResolver::DropAction;

// The prefix has to match the identifiers spelled out below, such as "bundle:x" in a folder page
// and "bundle:e" in an expected action.
LayoutItem app(const std::string& name) {
    return LayoutItem::app("bundle:" + name);
}

// The zone runs from x = 100 to 900 and its limits are strict: 155.9 still turns back but 156 does
// not, 844 does nothing but 844.1 turns forward, and 900 is already outside. In the narrow zone at
// the end, 150 lies 50 points from both sides, and the left one wins.
TEST(EdgeZoneTest, ThePointerTurnsPagesWithinFiftySixPointsOfASide) {
    const base::Rect zone = base::Rect::make(100, 50, 800, 400);
    const struct {
        double x;
        std::optional<int> direction;
    } cases[] = {
        {155.9, -1}, {156, std::nullopt}, {500, std::nullopt}, {844, std::nullopt},
        {844.1, 1},  {899.9, 1},          {900, std::nullopt}, {99.9, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // Only the horizontal position counts: far above the zone is the same.
        EXPECT_EQ(edgeDirection({c.x, -1000}, zone), c.direction);
    }
    // A zone too narrow for two edges is all left edge.
    EXPECT_EQ(edgeDirection({150, 0}, base::Rect::make(100, 0, 100, 10)), -1);
}

// One stored page spread over two screens, with a drag whose members come from both. Tests change
// the fields and then ask for a new context.
class DropContextTest : public ::testing::Test {
public:
    DropContextTest() {
        layout = GridLayoutEngine().layout({1512, 982}, 2, 4, 2);
        core::ProjectedScreen first{pageID, false, 0, {}};
        // Shares the first screen's page identifier and starts at offset 8, right after the eight
        // items there.
        core::ProjectedScreen second{pageID, true, 8, {}};
        for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
            first.items.push_back(app(name));
        }
        for (const char* name : {"i", "j", "k"}) {
            second.items.push_back(app(name));
        }
        content.mainScreens = {first, second};
        drag.item = app("b");
        // The carried b and c sit on the first screen and j on the second, so both the offset and
        // the item lists must leave members out.
        drag.members = {app("b"), app("c"), app("j")};
    }
    // Built anew from the fields on each call, so a context taken earlier does not show a later
    // change.
    std::optional<DragDropResolver::Context> context() const {
        return dropContext({&drag, &scene, &content, &layout, &folder, bounds});
    }

    base::Uuid pageID = base::Uuid::random();
    LauncherSceneReducer scene;
    LauncherSceneReducer::Content content;
    std::optional<GridLayoutEngine::Layout> layout;
    std::optional<GridLayoutEngine::FolderGeometry> folder;
    base::Rect bounds = base::Rect::make(0, 0, 1512, 982);
    Drag drag;
};

TEST_F(DropContextTest, AContinuationScreenCountsOnlyWhatStaysOnTheEarlierOnes) {
    scene.page = 1;
    const auto shown = context();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->visibleOffset, 6); // 8 before it, two of them carried
    EXPECT_EQ(shown->items, (std::vector{app("i"), app("k")}));
    scene.page = 0;
    // Nothing precedes the first screen; its eight items less b and c leave six.
    EXPECT_EQ(context()->visibleOffset, 0);
    EXPECT_EQ(context()->items.size(), 6u);
}

TEST_F(DropContextTest, ThereIsNoContextWithoutAGridToDropInto) {
    layout = std::nullopt;
    EXPECT_FALSE(context()); // no main layout yet
    // The layout is put back so that only the absent page identifier can explain the next empty
    // result.
    layout = GridLayoutEngine().layout({1512, 982}, 2, 4, 2);
    content.mainScreens.at(0).pageID = std::nullopt;
    EXPECT_FALSE(context()); // a sorted screen
    drag.onFolder = true;
    EXPECT_FALSE(context()); // no folder open
}

TEST_F(DropContextTest, AFolderPageOutOfRangeIsTheFolderItselfAndEmpty) {
    const base::Uuid id = base::Uuid::random();
    // The dragged b is stored here too, so the page offers only x as a drop target.
    content.folderPages[id] = {core::FolderPage{base::Uuid::random(), {"bundle:x", "bundle:b"}}};
    scene.openFolderID = id;
    folder = GridLayoutEngine().folderGeometry({1512, 982}, 1);
    drag.onFolder = true;
    auto shown = context();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->items, (std::vector{app("x")}));
    EXPECT_EQ(shown->surfaceBounds, folder->plateFrame);
    scene.folderPage = 3;
    shown = context();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->items.empty());
    // With no page at index 3, the folder's own identifier fills the page's place as well.
    EXPECT_EQ(shown->kind, DragDropResolver::ContextKind::folderPage(id, id));
}

TEST_F(DropContextTest, AReleaseBecomesTheActionOfWhatItHovers) {
    // With only b carried, the screen reads a, c, d, e and so on, which puts e in slot 3.
    drag.members = {app("b")};
    const auto shown = context();
    ASSERT_TRUE(shown);
    const base::Rect icon = layout->iconFrame(3);
    const base::Point middle{icon.midX(), icon.midY()};
    // A fixed frame for whatever identifier is asked, so the landing below shows that it takes its
    // frame from this lookup.
    const auto frames = [](const std::string&) { return base::Rect::make(1, 2, 3, 4); };

    const DropDecision stack = decideDrop(drag, middle, shown, frames);
    EXPECT_EQ(stack.action, Action::createFolder("bundle:e", "bundle:b"));
    ASSERT_TRUE(stack.folderLanding);
    EXPECT_EQ(*stack.folderLanding,
              (FolderLanding{FolderLanding::Around{"bundle:e", base::Rect::make(1, 2, 3, 4)}}));

    // Two points inside the icon's left edge means insertion before e, at index 3, and the icon
    // lands in the centre of that same slot.
    const DropDecision before = decideDrop(drag, {icon.minX() + 2, icon.midY()}, shown, frames);
    ASSERT_TRUE(before.landingPoint);
    EXPECT_EQ(before.action, Action::reorder(core::ContainerID::page(pageID), 3));
    const base::Rect square = layout->iconFrame(3);
    EXPECT_EQ(*before.landingPoint, (base::Point{square.midX(), square.midY()}));

    // A dragged folder never combines; nothing under the pointer cancels.
    Drag folderDrag = drag;
    folderDrag.item = LayoutItem::folder(base::Uuid::random());
    folderDrag.members = {folderDrag.item};
    // The context still comes from the fixture's own drag, so b stays left out and slot 3 is still
    // e; going after it gives index 4.
    EXPECT_EQ(decideDrop(folderDrag, middle, context(), frames).action,
              Action::reorder(core::ContainerID::page(pageID), 4)); // after the icon's middle
    EXPECT_EQ(decideDrop(drag, {-1, -1}, shown, frames).action, Action::cancel());
    EXPECT_EQ(decideDrop(drag, middle, std::nullopt, frames).action, Action::cancel());
}

} // namespace
} // namespace velmora::presentation
