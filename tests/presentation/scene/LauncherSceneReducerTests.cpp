/*
 * Checks the launcher scene as a value: a scene is built, one transition is called, and the
 * returned scene or step is compared with the expected one. content() supplies the pages, folder
 * and search results that paging, Return and sanitize are measured against, while onPage,
 * inFolder, focused and editing build the scenes. setQuery, escape and clickBackground take no
 * content, so they cannot check an index against it; sanitize does that. Pages, folder pages and
 * focus are zero-based. The Escape and Return tables share KeyCase, which pairs a starting scene
 * with the expected effect and scene.
 */
#include "presentation/scene/LauncherSceneReducer.h"

#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace velmora::presentation {
namespace {

using core::LayoutItem;
using Effect = LauncherSceneReducer::Effect;
using Content = LauncherSceneReducer::Content;

// Only the last byte varies, so two calls give equal identifiers exactly when n is equal. The
// fixture relies on this: main pages use 1 to 5, the folder 0xF and its pages 0x21 to 0x23, with
// no overlap.
base::Uuid uuid(std::uint8_t n) {
    std::array<std::uint8_t, 16> bytes{};
    bytes[15] = n;
    return base::Uuid(bytes);
}

// Numbering starts at 0, so names("r", 36) ends with "r35". A count of 0 gives an empty list.
std::vector<std::string> names(const std::string& prefix, int count) {
    std::vector<std::string> result;
    for (int i = 0; i < count; ++i) {
        result.push_back(prefix + std::to_string(i));
    }
    return result;
}

std::vector<LayoutItem> apps(const std::vector<std::string>& ids) {
    std::vector<LayoutItem> items;
    for (const std::string& id : ids) {
        items.push_back(LayoutItem::app(id));
    }
    return items;
}

// Five main pages; page 1 holds folder F among applications; F has three pages.
const base::Uuid folderF = uuid(0xF);

// Built anew on each call, so a test can alter its copy without affecting others. Names encode
// their place: "p2-3" is the item at index 3 of main page 2, and "f1-1" the item at index 1 of
// folder page 1.
Content content() {
    Content c;
    for (int i = 0; i < 5; ++i) {
        c.mainScreens.push_back(
            core::ProjectedScreen{uuid(static_cast<std::uint8_t>(i + 1)), false, 0,
                                  apps(names("p" + std::to_string(i) + "-", 4))});
    }
    // Replaces the application "p1-2", so page 1 still has four items and focus index 2 on it
    // means the folder.
    c.mainScreens[1].items[2] = LayoutItem::folder(folderF);
    c.folders.push_back(core::LayoutFolder{folderF, "F", core::FolderRole::user, {}});
    c.folderPages[folderF] = {core::FolderPage{uuid(0x21), names("f0-", 3)},
                              core::FolderPage{uuid(0x22), names("f1-", 3)},
                              core::FolderPage{uuid(0x23), {"f2-0"}}};
    // One more than the 35 results that fit on a page, so a second page exists and holds a single
    // item.
    c.searchResults = names("r", 36);
    return c;
}

LauncherSceneReducer onPage(std::int64_t page) {
    LauncherSceneReducer scene;
    scene.page = page;
    return scene;
}

// Does not check that the main page really shows the folder; some tests pair it with page 3
// although the folder sits on page 1.
LauncherSceneReducer inFolder(std::int64_t mainPage, std::int64_t folderPage) {
    LauncherSceneReducer scene = onPage(mainPage);
    scene.openFolderID = folderF;
    scene.folderPage = folderPage;
    return scene;
}

TEST(LauncherSceneReducerTest, SearchRemembersThePlaceItLeftAndRestoresIt) {
    LauncherSceneReducer before = inFolder(3, 2);
    before.focusIndex = 1;

    // A search starts from a clean view: page 0, no folder and no focus. The values it displaces
    // go into searchOrigin, in the order page, focus, folder, folder page.
    const LauncherSceneReducer searching = before.setQuery("s");
    EXPECT_EQ(searching.query, "s");
    EXPECT_EQ(searching.page, 0);
    EXPECT_EQ(searching.openFolderID, std::nullopt);
    EXPECT_EQ(searching.folderPage, 0);
    EXPECT_EQ(searching.focusIndex, std::nullopt);
    EXPECT_EQ(searching.searchOrigin, (LauncherSceneReducer::SearchOrigin{3, 1, folderF, 2}));

    const LauncherSceneReducer after = searching.setQuery("");
    // Comparing whole scenes also proves that the search origin is dropped again, since the scene
    // before the search had none.
    EXPECT_EQ(after, before);
}

TEST(LauncherSceneReducerTest, RefiningASearchKeepsItsPageUntilSanitized) {
    // Starting the search resets the page to 0, so the page and focus are set by hand afterwards
    // to imitate a user who has moved through the results.
    LauncherSceneReducer scene = onPage(4).setQuery("sa");
    scene.page = 2;
    scene.focusIndex = 3;
    const LauncherSceneReducer refined = scene.setQuery("saf");
    // setQuery cannot know how many results the longer text will have, so it keeps page 2. The
    // later sanitize call sees 36 results, whose last page is 1, and lowers it.
    EXPECT_EQ(refined.page, 2);
    EXPECT_EQ(refined.focusIndex, std::nullopt);
    EXPECT_EQ(refined.searchOrigin, scene.searchOrigin);
    // Setting the same text again changes nothing, not even the focus.
    EXPECT_EQ(scene.setQuery("sa"), scene);

    Content fewer = content();
    fewer.searchResults = names("r", 36); // two result pages
    EXPECT_EQ(refined.sanitize(fewer).page, 1);
}

// The number of results and the zero-based index of the last page they fill. With 35 to a page, 35
// results end on page 0, 36 on page 1, and 71 on page 2; no results still leave page 0.
struct PageCountCase {
    std::size_t results;
    std::int64_t lastPage;
};

void PrintTo(const PageCountCase& c, std::ostream* os) {
    *os << c.results << " results";
}

class SearchPageCountTable : public ::testing::TestWithParam<PageCountCase> {};

TEST_P(SearchPageCountTable, ResultPagesHoldAPageCapacityEach) {
    Content c = content();
    c.searchResults = names("r", static_cast<int>(GetParam().results));
    const LauncherSceneReducer scene = onPage(0).setQuery("r");
    // Page 99 is far beyond any case in the table, so clamping the request reveals the last page.
    EXPECT_EQ(scene.goToPage(99, c).page, GetParam().lastPage);
}

INSTANTIATE_TEST_SUITE_P(Counts, SearchPageCountTable,
                         ::testing::Values(PageCountCase{0, 0}, PageCountCase{1, 0},
                                           PageCountCase{35, 0}, PageCountCase{36, 1},
                                           PageCountCase{70, 1}, PageCountCase{71, 2}));

TEST(LauncherSceneReducerTest, TurningPagesClampsAndClearsTheFocus) {
    const Content c = content();
    LauncherSceneReducer last = onPage(4);
    last.focusIndex = 2;
    // The page cannot advance past 4, yet the focus is still cleared: asking for a turn is enough,
    // even when the page stays the same.
    const LauncherSceneReducer turned = last.turnPage(1, c);
    EXPECT_EQ(turned.page, 4);
    EXPECT_EQ(turned.focusIndex, std::nullopt);
    EXPECT_EQ(onPage(2).turnPage(-1, c).page, 1);
    EXPECT_EQ(onPage(0).turnPage(-1, c).page, 0);

    // Extreme deltas saturate instead of overflowing.
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
    // A plain 3 + most would overflow a signed integer, which is undefined behaviour in C++. The
    // sum has to be limited before it is clamped to the page range.
    EXPECT_EQ(onPage(3).turnPage(most, c).page, 4);
    EXPECT_EQ(onPage(3).turnPage(least, c).page, 0);
    EXPECT_EQ(onPage(least).turnPage(least, c).page, 0);
    EXPECT_EQ(onPage(most).turnPage(most, c).page, 4);

    // With no main screens there is still one page.
    EXPECT_EQ(onPage(3).turnPage(1, Content{}).page, 0);

    // During a search the result pages turn: 36 results make two pages.
    EXPECT_EQ(onPage(3).setQuery("r").turnPage(1, c).page, 1);
    // Entering the search moved the scene from page 3 to page 0, so a turn by 5 aims at page 5 and
    // is held at 1, the last result page.
    EXPECT_EQ(onPage(3).setQuery("r").turnPage(5, c).page, 1);
}

TEST(LauncherSceneReducerTest, WithAFolderOpenItsPagesTurn) {
    const Content c = content();
    EXPECT_EQ(inFolder(1, 0).turnPage(1, c).folderPage, 1);
    EXPECT_EQ(inFolder(1, 2).turnPage(1, c).folderPage, 2);
    // The main page behind an open folder must stay put; otherwise closing the folder would reveal
    // a different page.
    EXPECT_EQ(inFolder(1, 0).turnPage(1, c).page, 1);
    EXPECT_EQ(inFolder(1, 1).goToPage(-4, c).folderPage, 0);
    EXPECT_EQ(inFolder(1, 1).goToPage(7, c).folderPage, 2);

    // A folder the content knows no pages of has only page 0.
    Content unknown = c;
    unknown.folderPages.clear();
    EXPECT_EQ(inFolder(1, 0).turnPage(1, unknown).folderPage, 0);
}

TEST(LauncherSceneReducerTest, CurrentItemsShowTheFolderElseThePageElseTheResults) {
    const Content c = content();
    EXPECT_EQ(onPage(2).currentItems(c),
              (LauncherSceneReducer::CurrentItems{c.mainScreens[2].items, 7}));
    Content fourColumnFolders = c;
    // Main pages report 7 columns, whereas an open folder takes its count from the content.
    // Setting 4 here shows that the folder's value is the one passed on.
    fourColumnFolders.folderColumns = 4;
    EXPECT_EQ(inFolder(1, 1).currentItems(fourColumnFolders),
              (LauncherSceneReducer::CurrentItems{apps(names("f1-", 3)), 4}));

    // The second result page holds the 36th result only.
    LauncherSceneReducer search = onPage(0).setQuery("r");
    // Result page 1 starts at index 35, so of 36 results just "r35" is left for it.
    search.page = 1;
    EXPECT_EQ(search.currentItems(c).items, apps({"r35"}));

    // Indices that are out of range show nothing.
    EXPECT_TRUE(onPage(5).currentItems(c).items.empty());
    EXPECT_TRUE(onPage(-1).currentItems(c).items.empty());
    EXPECT_TRUE(inFolder(1, 3).currentItems(c).items.empty());
    // Multiplying this page by the page capacity would overflow, so the range has to be checked
    // before a start index is computed.
    search.page = std::numeric_limits<std::int64_t>::max();
    EXPECT_TRUE(search.currentItems(c).items.empty());
}

// The name becomes part of the generated test's name, so it must be unique within its table and
// made of characters GoogleTest accepts there.
struct KeyCase {
    std::string name;
    LauncherSceneReducer scene;
    Effect effect;
    LauncherSceneReducer after;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the scene by value and returns the changed copy, so these helpers can be nested inside a
// table entry.
LauncherSceneReducer editing(LauncherSceneReducer scene) {
    scene.isEditing = true;
    return scene;
}

LauncherSceneReducer focused(LauncherSceneReducer scene, std::int64_t focus) {
    scene.focusIndex = focus;
    return scene;
}

class EscapeTable : public ::testing::TestWithParam<KeyCase> {};

// The rules are ordered: edit mode, then search, then folder, then dismissal. One press applies
// one rule, so a scene that is editing, searching and showing a folder needs several presses to be
// dismissed.
TEST_P(EscapeTable, TakesTheFirstRuleThatApplies) {
    const LauncherSceneReducer::Step step = GetParam().scene.escape();
    EXPECT_EQ(step.effect, GetParam().effect);
    EXPECT_EQ(step.scene, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, EscapeTable,
    ::testing::Values(
        // Edit mode first: its changes are thrown away, the search and folder stay.
        KeyCase{"editing", editing(inFolder(1, 1).setQuery("x")), Effect::cancelEdits(),
                inFolder(1, 1).setQuery("x")},
        // Then the search, which puts back the folder it closed.
        KeyCase{"search", focused(inFolder(1, 1), 2).setQuery("x"), Effect::render(),
                focused(inFolder(1, 1), 2)},
        KeyCase{"folder", focused(inFolder(1, 1), 2), Effect::render(), onPage(1)},
        KeyCase{"nothing", onPage(3), Effect::dismiss(DismissReason::escape), onPage(3)}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

class ReturnKeyTable : public ::testing::TestWithParam<KeyCase> {};

// An index that names no item, whether negative, past the end or on a page that does not exist,
// leaves the scene as it was and yields render. Without a focus, Return opens something only
// during a search: the first result.
TEST_P(ReturnKeyTable, OpensTheFocusedItem) {
    const LauncherSceneReducer::Step step = GetParam().scene.returnKey(content());
    EXPECT_EQ(step.effect, GetParam().effect);
    EXPECT_EQ(step.scene, GetParam().after);
}

// The expected scene after a folder is opened: its first page shows, and the focus is cleared
// because its index referred to the main page's items.
LauncherSceneReducer folderOpenedFrom(LauncherSceneReducer scene) {
    scene.openFolderID = folderF;
    scene.folderPage = 0;
    scene.focusIndex = std::nullopt;
    return scene;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ReturnKeyTable,
    ::testing::Values(
        KeyCase{"searchWithoutFocusOpensFirstResult", onPage(2).setQuery("r"),
                Effect::openApp("r0"), onPage(2).setQuery("r")},
        KeyCase{"noSearchNoFocusDoesNothing", onPage(2), Effect::render(), onPage(2)},
        KeyCase{"focusedApp", focused(onPage(2), 3), Effect::openApp("p2-3"),
                focused(onPage(2), 3)},
        KeyCase{"focusedAppInFolder", focused(inFolder(1, 1), 1), Effect::openApp("f1-1"),
                focused(inFolder(1, 1), 1)},
        KeyCase{"focusedFolderOpensIt", focused(onPage(1), 2), Effect::render(),
                folderOpenedFrom(onPage(1))},
        KeyCase{"focusPastTheEnd", focused(onPage(2), 4), Effect::render(), focused(onPage(2), 4)},
        KeyCase{"negativeFocus", focused(onPage(2), -1), Effect::render(), focused(onPage(2), -1)},
        KeyCase{"focusOnAPageWithoutItems", focused(onPage(9), 0), Effect::render(),
                focused(onPage(9), 0)}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST(LauncherSceneReducerTest, ReturnDuringASearchWithoutResultsDoesNothing) {
    Content none = content();
    none.searchResults.clear();
    // Return without a focus normally opens the first result, so an empty result list must be
    // checked before that item is read.
    const LauncherSceneReducer scene = onPage(0).setQuery("q");
    const LauncherSceneReducer::Step step = scene.returnKey(none);
    EXPECT_EQ(step.effect, Effect::render());
    EXPECT_EQ(step.scene, scene);
}

TEST(LauncherSceneReducerTest, BackgroundClicksCloseTheFolderThenCommitThenDismiss) {
    const LauncherSceneReducer start = editing(focused(inFolder(1, 2), 0));

    const LauncherSceneReducer::Step first = start.clickBackground();
    EXPECT_EQ(first.effect, Effect::render());
    // The first click removes the folder and the focus but keeps edit mode, so the pending edits
    // are still there for the second click to commit.
    EXPECT_EQ(first.scene, editing(onPage(1)));

    const LauncherSceneReducer::Step second = first.scene.clickBackground();
    // The commit carries the reason to dismiss afterwards, and the scene has already left edit
    // mode. That is why a third click finds nothing to commit and dismisses directly.
    EXPECT_EQ(second.effect, Effect::commitEdits(DismissReason::background));
    EXPECT_EQ(second.scene, onPage(1));

    const LauncherSceneReducer::Step third = second.scene.clickBackground();
    EXPECT_EQ(third.effect, Effect::dismiss(DismissReason::background));
    EXPECT_EQ(third.scene, onPage(1));

    // Unlike Escape, a click leaves a search alone.
    const LauncherSceneReducer search = onPage(0).setQuery("r");
    EXPECT_EQ(search.clickBackground().scene, search);
}

TEST(LauncherSceneReducerTest, SanitizeRepairsStateTheContentNoLongerSupports) {
    const Content c = content();

    Content withoutFolder = c;
    // The folder's pages remain in folderPages; its absence from the folder list alone is enough
    // to close it. The focus goes too, although index 1 would be valid on main page 1.
    withoutFolder.folders.clear();
    EXPECT_EQ(focused(inFolder(1, 2), 1).sanitize(withoutFolder), onPage(1));

    EXPECT_EQ(inFolder(1, 7).sanitize(c).folderPage, 2);
    EXPECT_EQ(onPage(9).sanitize(c).page, 4);
    EXPECT_EQ(onPage(-2).sanitize(c).page, 0);

    // The focus falls back to the last item, or to none on an empty page.
    EXPECT_EQ(focused(onPage(2), 9).sanitize(c).focusIndex, 3);
    EXPECT_EQ(focused(onPage(2), 3).sanitize(c).focusIndex, 3);
    Content emptyPage = c;
    emptyPage.mainScreens[2].items.clear();
    EXPECT_EQ(focused(onPage(2), 9).sanitize(emptyPage).focusIndex, std::nullopt);
    // It is measured after the page is clamped.
    EXPECT_EQ(focused(onPage(9), 9).sanitize(c), focused(onPage(4), 3));
}

} // namespace
} // namespace velmora::presentation
