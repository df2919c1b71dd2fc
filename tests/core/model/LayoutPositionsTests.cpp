/*
 * Checks how a visible slot turns into an index in the stored item list, and which pages of a
 * folder are shown. A shared layout mixes installed and uninstalled entries, and a set of
 * installed ids decides what counts as visible. One table sends main pages and folder pages
 * through the same function, with dragged or excluded items taken out before counting. Two smaller
 * tests cover a drag inside a folder and folders with little or nothing to show.
 */
#include "core/model/LayoutPositions.h"

#include "LayoutFixtures.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmora::core {
namespace {

using namespace layoutfixtures;

// Far past the end of any list here, so it must clamp to the stored end instead of overflowing.
constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();

// Main page [A, h, [Tools], B, [Gone]]; Tools [[A2, h2, B2]]; Gone holds only hidden members.
LayoutDocument positionsDocument() {
    return document({page(1, {app("A"), app("h"), folderItem(1), app("B"), folderItem(2)})},
                    {folder(1, "Tools", {{"A2", "h2", "B2"}}), folder(2, "Gone", {{"gone"}})});
}

// The ids h, h2 and gone are left out, which hides them, and folder 2 as well because it has no
// other member.
const AppIDSet catalogSet = {"A", "B", "A2", "B2"};

TEST(LayoutPositionsTest, MapsVisibleSlotsToStoredIndexesAmongHiddenEntries) {
    const LayoutDocument layout = positionsDocument();
    const ContainerID mainPage = ContainerID::page(pageID(1));
    const ContainerID tools = ContainerID::folderPage(folderID(1), folderPageID(1, 0));
    struct Case {
        const char* label;
        ContainerID container;
        // Counts the visible entries left after the exclusions; values below zero or past the end
        // are clamped.
        std::int64_t visibleIndex;
        std::optional<std::string> excludingApp;
        AppIDSet excludingApps;
        std::optional<base::Uuid> excludingFolder;
        // Nothing when the layout has no such container.
        std::optional<std::int64_t> expected;
    };
    // With A dragged, the stored list is [h, Tools, B, Gone]; its visible entries are Tools and B,
    // so slot 2 is the end and gives 4. Naming A in both exclusions must still remove it once:
    // slot 0 is then Tools, at index 1.
    const std::vector<Case> cases = {
        {"folder: before the second visible member", tools, 1, {}, {}, {}, 2},
        {"folder: the visible end is the stored end", tools, 2, {}, {}, {}, 3},
        {"folder: the largest index", tools, largest, {}, {}, {}, 3},
        {"folder: a negative index", tools, -5, {}, {}, {}, 0},
        {"folder: without the dragged member", tools, 0, "A2", {}, {}, 1},
        {"main: hidden entries in front stay in front", mainPage, 1, {}, {}, {}, 2},
        {"main: before B", mainPage, 2, {}, {}, {}, 3},
        {"main: the end after the hidden folder", mainPage, 3, {}, {}, {}, 5},
        {"main: the smallest index",
         mainPage,
         std::numeric_limits<std::int64_t>::min(),
         {},
         {},
         {},
         0},
        {"main: dragging A to the slot after B", mainPage, 2, "A", {}, {}, 4},
        {"main: only excluded items visible", mainPage, 0, {}, {"A", "B"}, folderID(1), 2},
        {"main: excluded app given both ways", mainPage, 0, "A", {"A"}, {}, 1},
        {"missing main page", ContainerID::page(id(99)), 0, {}, {}, {}, std::nullopt},
        {"missing folder",
         ContainerID::folderPage(id(99), folderPageID(1, 0)),
         0,
         {},
         {},
         {},
         std::nullopt},
        {"missing folder page",
         ContainerID::folderPage(folderID(1), id(99)),
         0,
         {},
         {},
         {},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(LayoutPositions::persistentInsertionIndex(layout, c.container, c.visibleIndex,
                                                            catalogSet, c.excludingApp,
                                                            c.excludingApps, c.excludingFolder),
                  c.expected);
    }
}

TEST(LayoutPositionsTest, DraggingWithinAFolderCountsAsIfTheDraggedAppWereOut) {
    // Without A the page is [B, C], so slot 2 is its end and the app lands behind C.
    const LayoutDocument layout =
        document({page(1, {folderItem(1)})}, {folder(1, "F", {{"A", "B", "C"}})});
    EXPECT_EQ(LayoutPositions::persistentInsertionIndex(
                  layout, ContainerID::folderPage(folderID(1), folderPageID(1, 0)), 2,
                  {"A", "B", "C"}, "A"),
              2);
}

TEST(LayoutPositionsTest, VisibleFolderPagesKeepInstalledMembersAndAtLeastOnePage) {
    const LayoutFolder mixed = folder(1, "Mixed", {{"h1"}, {"a", "h2", "b"}, {"c"}});
    EXPECT_EQ(
        LayoutPositions::visibleFolderPages(mixed, {"a", "b", "c"}),
        (std::vector<FolderPage>{{folderPageID(1, 1), {"a", "b"}}, {folderPageID(1, 2), {"c"}}}));

    // With nothing installed the first stored page survives, emptied but with its own id.
    EXPECT_EQ(LayoutPositions::visibleFolderPages(mixed, {}),
              (std::vector<FolderPage>{{folderPageID(1, 0), {}}}));

    // A folder that stores no pages still yields one; its id is left unchecked here.
    const std::vector<FolderPage> none = LayoutPositions::visibleFolderPages(
        LayoutFolder{folderID(2), "Empty", FolderRole::user, {}}, {});
    ASSERT_EQ(none.size(), 1u);
    EXPECT_TRUE(none[0].appIDs.empty());
}

} // namespace
} // namespace velmora::core
