/*
 * Checks how a stored layout, a catalog of installed apps and a grid size become the list of
 * screens to draw. Custom mode keeps the stored pages and cuts long ones at the grid's capacity,
 * while the name and date modes build one sorted list that belongs to no page. Hidden apps and
 * folders without an installed member drop out before the cutting. The tests compare whole
 * screens, or their items as text, and also cover the capacity and folder visibility helpers
 * directly.
 */
#include "core/model/LayoutProjection.h"

#include "LayoutFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

namespace velmora::core {
namespace {

using namespace layoutfixtures;
using namespace std::chrono_literals;

const GridSize grid7x5{7, 5};

// Uses the id as the display name too, so sorting by name and by id agree for these records.
std::vector<AppRecord> recordsFor(const std::vector<std::string>& appIDs) {
    std::vector<AppRecord> records;
    for (const std::string& appID : appIDs) {
        records.push_back(record(appID, appID));
    }
    return records;
}

// Items as readable text: applications by id, folders as their bracketed UUID text.
std::vector<std::string> itemText(const ProjectedScreen& screen) {
    std::vector<std::string> text;
    for (const LayoutItem& item : screen.items) {
        text.push_back(item.isApp() ? item.appID() : bracketed(item.folderID().text()));
    }
    return text;
}

// Matches what itemText writes for the same folder, so expected lists can mix apps and folders.
std::string folderText(std::uint16_t n) {
    return bracketed(folderID(n).text());
}

TEST(LayoutProjectionTest, CustomModeCutsEachPageIntoScreensOfVisibleItems) {
    // Page 1: 40 visible applications with hidden ones between; page 2: only hidden ones;
    // page 3: a folder with an installed member, and one without.
    std::vector<LayoutItem> first = appItems(names("v", 20));
    // Stored at index 20, between v19 and v20. It must neither take up a place on the first screen
    // nor shift the visible index of the second.
    first.push_back(app("hidden1"));
    const std::vector<LayoutItem> rest = appItems(names("v", 20, 20));
    first.insert(first.end(), rest.begin(), rest.end());
    const LayoutDocument layout =
        document({page(1, first), page(2, appItems({"hidden2", "hidden3"})),
                  page(3, {folderItem(1), folderItem(2)})},
                 {folder(1, "Kept", {{"hidden4", "v0f"}}), folder(2, "Dropped", {{"hidden5"}})});
    std::vector<std::string> installed = names("v", 40);
    // Installed but stored just in folder 1, so it makes that folder visible without appearing as
    // an item itself.
    installed.push_back("v0f");

    const std::vector<ProjectedScreen> screens = LayoutProjection::screens(
        layout, catalog(recordsFor(installed)), grid7x5, SortMode::custom, {});

    // Page 2 has nothing visible and gives no screen, so the three screens are two for page 1 and
    // one for page 3. A wrong count must stop the test before the screens are indexed.
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_EQ(screens[0].pageID, pageID(1));
    EXPECT_FALSE(screens[0].isContinuation);
    EXPECT_EQ(screens[0].firstVisibleIndex, 0);
    EXPECT_EQ(itemText(screens[0]), names("v", 35));
    // The grid holds 7 x 5 = 35 items, so v35 to v39 continue on a second screen. Its first
    // visible index is 35, although hidden1 puts v35 at stored index 36.
    EXPECT_EQ(screens[1], (ProjectedScreen{pageID(1), true, 35, appItems(names("v", 5, 35))}));
    EXPECT_EQ(screens[2], (ProjectedScreen{pageID(3), false, 0, {folderItem(1)}}));
}

// There is always a screen to draw. Custom mode takes the id of the first stored page, here page
// 4, while the sorted modes and a default-built document give a screen without a page id.
TEST(LayoutProjectionTest, NothingVisibleGivesOneEmptyScreen) {
    const LayoutDocument layout = document({page(4, {app("gone")}), page(5, {})});
    EXPECT_EQ(LayoutProjection::screens(layout, std::nullopt, grid7x5, SortMode::custom, {}),
              (std::vector<ProjectedScreen>{{pageID(4), false, 0, {}}}));
    for (SortMode sort : {SortMode::name, SortMode::dateAdded, SortMode::lastOpened}) {
        EXPECT_EQ(LayoutProjection::screens(layout, catalog({}), grid7x5, sort, {}),
                  (std::vector<ProjectedScreen>{{std::nullopt, false, 0, {}}}));
    }
    EXPECT_EQ(
        LayoutProjection::screens(LayoutDocument{}, std::nullopt, grid7x5, SortMode::custom, {}),
        (std::vector<ProjectedScreen>{{std::nullopt, false, 0, {}}}));
}

TEST(LayoutProjectionTest, CapacityIsColumnsTimesRowsAtLeastOneWithoutOverflow) {
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    // Two negative sides must not multiply into a positive capacity, so the smallest value times
    // -1 gives 1. Products too large for the type stop at the largest value, while largest x 1
    // fits exactly.
    const std::vector<std::pair<GridSize, std::int64_t>> cases = {
        {{7, 5}, 35},
        {{0, 0}, 1},
        {{-3, 5}, 1},
        {{std::numeric_limits<std::int64_t>::min(), -1}, 1},
        {{largest, 2}, largest},
        {{largest, largest}, largest},
        {{largest, 1}, largest},
    };
    for (const auto& [grid, capacity] : cases) {
        EXPECT_EQ(LayoutProjection::capacity(grid), capacity) << grid.columns << " x " << grid.rows;
    }

    // A 0 x 0 grid still holds one item per screen, so two apps need two screens. The largest grid
    // puts both on one, which also shows that cutting into screens copes with a saturated
    // capacity.
    const LayoutDocument layout = document({page(1, appItems({"a", "b"}))});
    const CatalogSnapshot snapshot = catalog(recordsFor({"a", "b"}));
    EXPECT_EQ(
        LayoutProjection::screens(layout, snapshot, GridSize{0, 0}, SortMode::custom, {}).size(),
        2u);
    EXPECT_EQ(
        LayoutProjection::screens(layout, snapshot, GridSize{largest, largest}, SortMode::name, {})
            .size(),
        1u);
}

TEST(LayoutProjectionTest, NameModeSortsAppsAndFoldersTogetherByFoldedName) {
    const LayoutDocument layout =
        document({page(1, {app("zeta"), folderItem(1), app("emile")}),
                  page(2, {app("second"), app("first"), folderItem(2), app("absent")})},
                 {folder(1, "Games", {{"chess"}}), folder(2, "Dropped", {{"gone"}})});
    // The id zeta has two records and the first one counts: as "Aardvark" it would lead the list,
    // but it is expected last.
    const CatalogSnapshot snapshot =
        catalog({record("zeta", "Zeta"), record("emile", "\u00E9mile"), record("second", "Mail"),
                 record("first", "Mail"), record("chess", "Chess"), record("zeta", "Aardvark")});

    const std::vector<ProjectedScreen> screens =
        LayoutProjection::screens(layout, snapshot, GridSize{2, 2}, SortMode::name, {});

    // The folded order is emile, games, mail, mail, zeta. The two apps named Mail are ordered by
    // id, so first precedes second although the layout stores them the other way round. Four items
    // fill the 2 x 2 screen and zeta moves to the next.
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(itemText(screens[0]),
              (std::vector<std::string>{"emile", folderText(1), "first", "second"}));
    EXPECT_EQ(itemText(screens[1]), (std::vector<std::string>{"zeta"}));
    // A sorted list has no stored page to continue, so even its second screen has no page id, no
    // continuation flag and index 0.
    EXPECT_EQ(screens[1].pageID, std::nullopt);
    EXPECT_FALSE(screens[1].isContinuation);
    EXPECT_EQ(screens[1].firstVisibleIndex, 0);
}

TEST(LayoutProjectionTest, DateModesListAppsFlatNewestFirstWithUndatedOnesLastByName) {
    // "inFolder" sits in a folder; "unplaced" is installed but on no page.
    const LayoutDocument layout =
        document({page(1, {app("old"), folderItem(1), app("undatedB"), app("gone")}),
                  page(2, {app("undatedA"), app("tieZ"), app("tieA")})},
                 {folder(1, "Folder", {{"inFolder"}})});
    const CatalogSnapshot snapshot =
        catalog({record("old", "Old"), record("inFolder", "In folder"),
                 record("undatedB", "b undated"), record("undatedA", "A undated"),
                 record("tieZ", "Zulu"), record("tieA", "alpha"), record("unplaced", "Unplaced")});
    // A fixed origin; the order depends just on the offsets added to it.
    const base::WallTime t0{};
    // The first date is when the app was added, the second when it was last opened. The app
    // undatedA has no entry at all and must sort like one whose date is empty. The app gone has
    // the latest dates but is not installed, so it must not appear.
    const AppDatesByID dates = {
        {"old", {t0 + 1h, t0 + 5h}},           {"inFolder", {t0 + 3h, std::nullopt}},
        {"tieZ", {t0 + 2h, t0 + 1h}},          {"tieA", {t0 + 2h, std::nullopt}},
        {"undatedB", {std::nullopt, t0 + 9h}}, {"gone", {t0 + 9h, t0 + 9h}},
    };

    // Joins the screens into one list, so the order is also checked across screen borders. The
    // checks inside are EXPECT because an ASSERT cannot be used in a function that returns a
    // value.
    const auto screens = [&](SortMode sort) {
        std::vector<std::string> text;
        for (const ProjectedScreen& screen :
             LayoutProjection::screens(layout, snapshot, GridSize{3, 1}, sort, dates)) {
            EXPECT_EQ(screen.pageID, std::nullopt);
            EXPECT_LE(screen.items.size(), 3u);
            const std::vector<std::string> items = itemText(screen);
            text.insert(text.end(), items.begin(), items.end());
        }
        return text;
    };
    // Both tie apps were added at 2h, so their names decide: alpha before Zulu, regardless of
    // case. The two without an added date follow, also by name.
    EXPECT_EQ(
        screens(SortMode::dateAdded),
        (std::vector<std::string>{"inFolder", "tieA", "tieZ", "old", "undatedA", "undatedB"}));
    // Here tieA and inFolder have no opening date and join undatedA at the end, in the folded
    // order "a undated", "alpha", "in folder".
    EXPECT_EQ(
        screens(SortMode::lastOpened),
        (std::vector<std::string>{"undatedB", "old", "tieZ", "undatedA", "tieA", "inFolder"}));
}

TEST(LayoutProjectionTest, VisibleFoldersHoldAnInstalledMemberOnAnyPage) {
    // Folder 1 has its installed member on the second page and folder 3 starts with an empty page,
    // so looking at first pages alone would miss both.
    const LayoutDocument layout =
        document({page(1, {folderItem(1), folderItem(2), folderItem(3)})},
                 {folder(1, "Later page", {{"h1"}, {"a"}}), folder(2, "Hidden", {{"h2"}}),
                  folder(3, "Empty page", {{}, {"b"}})});
    EXPECT_EQ(LayoutProjection::visibleFolderIDs(layout, {"a", "b"}),
              (std::unordered_set<base::Uuid>{folderID(1), folderID(3)}));
    EXPECT_TRUE(LayoutProjection::visibleFolderIDs(layout, {}).empty());
}

} // namespace
} // namespace velmora::core
