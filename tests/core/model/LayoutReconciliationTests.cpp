/*
 * Checks how newly found apps are added to a layout. A first layout sorts ordinary apps by folded
 * name onto main pages and collects confirmed games in a folder marked with the games role, placed
 * after them. Later games go through the same folder, whose insertion point depends on which
 * members are still installed. The tests edit a working document in place, then read back its
 * pages, folders and counters. The sort key and the list of game categories are tested on their
 * own.
 */
#include "core/model/LayoutReconciliation.h"

#include "LayoutFixtures.h"
#include "core/model/GameCategory.h"

#include <gtest/gtest.h>

namespace velmora::core {
namespace {

using namespace layoutfixtures;
using Pages = std::vector<std::vector<std::string>>;

// Gives the installed set that matches the records, so that none of the added apps counts as
// hidden.
AppIDSet idsOf(const std::vector<AppRecord>& records) {
    AppIDSet ids;
    for (const AppRecord& r : records) {
        ids.insert(r.id);
    }
    return ids;
}

// Starts with one empty main page for the apps to go onto.
LayoutDocument firstLayout() {
    return document({page(1, {})});
}

TEST(LayoutReconciliationTest, AFirstLayoutListsAppsByFoldedNameThenTheGamesFolder) {
    const std::vector<AppRecord> records = {
        record("bundle:zeta", "Zeta"),
        record("bundle:chess", "Chess", true, "public.app-category.board-games"),
        record("bundle:alpha", "alpha"), record("bundle:emile", "\u00C9mile"), // precomposed É
    };
    LayoutDocument working = firstLayout();
    ReconcileDiagnostics diagnostics;

    LayoutReconciliation::appendInFirstLayoutOrder(records, working, 35, idsOf(records),
                                                   diagnostics);

    // Plain byte order would put Zeta before alpha and the accented name last. Chess is missing
    // from the sorted run because it went into the folder.
    EXPECT_EQ(mainPages(working),
              (Pages{{"bundle:alpha", "bundle:emile", "bundle:zeta", "[Games]"}}));
    ASSERT_EQ(working.folders.size(), 1u);
    EXPECT_EQ(working.folders[0].role, FolderRole::games);
    EXPECT_EQ(folderPages(working.folders[0]), (Pages{{"bundle:chess"}}));
    // The first counter is the three apps put on the main page, the second the one game put in the
    // folder.
    EXPECT_EQ(diagnostics, (ReconcileDiagnostics{3, 1, 0, 0}));
    EXPECT_NO_THROW(working.validated());
}

TEST(LayoutReconciliationTest, NamesEqualUnderFoldingAreOrderedByIdentifier) {
    // The last three letters of the ids follow no order in the input: id:3 comes first, so keeping
    // the input order for equal names would fail.
    const std::vector<AppRecord> records = {
        record("id:3", "E\u0301mile"), // decomposed É
        record("id:1", "emile"),
        record("id:2", "\u00C9MILE"),
        record("id:0", "Ember"),
    };
    LayoutDocument working = firstLayout();
    ReconcileDiagnostics diagnostics;

    LayoutReconciliation::appendInFirstLayoutOrder(records, working, 35, std::nullopt, diagnostics);

    EXPECT_EQ(mainPages(working), (Pages{{"id:0", "id:1", "id:2", "id:3"}}));
}

TEST(LayoutReconciliationTest, FirstLayoutFillsPagesToCapacityAndCountsUnconfirmedGames) {
    std::vector<AppRecord> records;
    for (const std::string& name : names("app", 5)) {
        records.push_back(record(name, name));
    }
    // Has a game category, but its flag is false, so it is placed like an ordinary app and raises
    // the third counter.
    records.push_back(record("sudoku", "Sudoku", false, "public.app-category.puzzle-games"));
    // Listed before Pong, yet the folder must hold pong first, because games are sorted by name
    // too.
    records.push_back(record("tetris", "Tetris", true, "public.app-category.games"));
    records.push_back(record("pong", "Pong", true, "public.app-category.arcade-games"));
    LayoutDocument working = firstLayout();
    ReconcileDiagnostics diagnostics;

    LayoutReconciliation::appendInFirstLayoutOrder(records, working, 4, idsOf(records),
                                                   diagnostics);

    // With a capacity of 4 the fifth app opens a second page, and the games folder takes a slot
    // there like any other item.
    EXPECT_EQ(mainPages(working),
              (Pages{{"app0", "app1", "app2", "app3"}, {"app4", "sudoku", "[Games]"}}));
    EXPECT_EQ(folderPages(working.folders[0]), (Pages{{"pong", "tetris"}}));
    // Six items on main pages are the five apps and sudoku; two games are in the folder; one game
    // was unconfirmed.
    EXPECT_EQ(diagnostics, (ReconcileDiagnostics{6, 2, 1, 0}));
}

TEST(LayoutReconciliationTest, AGameGoesAfterTheLastInstalledMemberOfTheGamesFolder) {
    // Builds a fresh layout for each case, since appending changes the document.
    const auto gamesLayout = [] {
        return document({page(1, {app("a"), folderItem(1)})},
                        {folder(1, "Games", {{"g1", "h1"}, {"h2"}}, FolderRole::games)});
    };
    struct Case {
        const char* label;
        std::optional<AppIDSet> installed;
        Pages expected;
    };
    // A set without g1, h1 and h2 leaves no member to follow, so the app goes to the very front.
    // Without a set no member counts as uninstalled, so it follows h2 on the last page.
    const std::vector<Case> cases = {
        {"after the last installed member",
         AppIDSet{"a", "g1", "new"},
         {{"g1", "new", "h1"}, {"h2"}}},
        {"every member uninstalled: the first page's start",
         AppIDSet{"a", "new"},
         {{"new", "g1", "h1"}, {"h2"}}},
        {"no installed set: the end", std::nullopt, {{"g1", "h1"}, {"h2", "new"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LayoutDocument working = gamesLayout();
        LayoutReconciliation::appendToGamesFolder(working, "new", 35, c.installed);
        EXPECT_EQ(folderPages(working.folders[0]), c.expected);
        EXPECT_EQ(working.folders.size(), 1u);
    }
}

TEST(LayoutReconciliationTest, AGameSpillsOverAFullGamesFolderPage) {
    // A folder page is full at 28 members. The 35 passed below does not raise that limit, so the
    // new app needs a second page.
    LayoutDocument working = document({page(1, {folderItem(1)})},
                                      {folder(1, "Games", {names("g", 28)}, FolderRole::games)});

    LayoutReconciliation::appendToGamesFolder(working, "new", 35, std::nullopt);

    EXPECT_EQ(working.folders[0].pages.size(), 2u);
    EXPECT_EQ(working.folders[0].pages[1].appIDs, (std::vector<std::string>{"new"}));
}

TEST(LayoutReconciliationTest, WithoutAGamesFolderAGameCreatesOneAfterTheLastVisibleItem) {
    // A user folder called "Games" is not the games folder.
    LayoutDocument working =
        document({page(1, {app("a"), folderItem(1), app("gone")})}, {folder(1, "Games", {{"u1"}})});
    const AppIDSet installed = {"a", "u1", "new"};

    LayoutReconciliation::appendToGamesFolder(working, "new", 35, installed);

    // Stops here if no folder was added, because the next line refers to the second one.
    ASSERT_EQ(working.folders.size(), 2u);
    const LayoutFolder& games = working.folders[1];
    EXPECT_EQ(games.role, FolderRole::games);
    EXPECT_EQ(games.name, "Games");
    EXPECT_EQ(folderPages(games), (Pages{{"new"}}));
    ASSERT_EQ(working.pages[0].items.size(), 4u);
    // Index 2 is right behind the user folder, the last visible item, and in front of the hidden
    // app gone, which moves to index 3.
    EXPECT_EQ(working.pages[0].items[2], LayoutItem::folder(games.id));
}

TEST(LayoutReconciliationTest, FirstLayoutKeysFoldCaseAndDiacritics) {
    const auto key = [](std::string name) {
        return LayoutReconciliation::firstLayoutKey(record("id", std::move(name)));
    };
    EXPECT_EQ(key("\u00C9mile").foldedName, key("emile").foldedName);
    EXPECT_EQ(key("E\u0301MILE").foldedName, key("emile").foldedName);
    EXPECT_TRUE(LayoutReconciliation::precedesInFirstLayout(key("alpha"), key("Zeta")));
    EXPECT_FALSE(LayoutReconciliation::precedesInFirstLayout(key("Zeta"), key("alpha")));
    // Both keys have the same id and the same folded name, so neither precedes the other, as a
    // strict ordering for sorting requires.
    EXPECT_FALSE(LayoutReconciliation::precedesInFirstLayout(key("same"), key("SAME")));
}

TEST(GameCategoryTest, KnowsTheTwentyGameCategoriesExactly) {
    // The count guards the list against additions and losses; the checks below show that matching
    // is exact and case-sensitive.
    EXPECT_EQ(GameCategory::all().size(), 20u);
    for (std::string_view category : GameCategory::all()) {
        EXPECT_TRUE(GameCategory::isGame(category)) << category;
    }
    EXPECT_TRUE(GameCategory::isGame("public.app-category.games"));
    EXPECT_TRUE(GameCategory::isGame("public.app-category.word-games"));
    EXPECT_FALSE(GameCategory::isGame("public.app-category.Games"));
    EXPECT_FALSE(GameCategory::isGame("public.app-category.productivity"));
    EXPECT_FALSE(GameCategory::isGame(""));
}

} // namespace
} // namespace velmora::core
