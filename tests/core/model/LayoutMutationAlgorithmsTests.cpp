/*
 * Runs layout mutations against small documents and compares the resulting pages as strings. Most
 * tests build a document, optionally derive the set of installed apps from it, call apply, and
 * read the same document back, since apply edits it in place. Apps absent from that set are
 * hidden: they stay stored but do not count toward a page's capacity, whereas passing no set makes
 * everything visible. The last tests call the helpers for appending, locating and removing
 * directly.
 */
#include "core/model/LayoutMutationAlgorithms.h"

#include "LayoutFixtures.h"
#include "ModelTestSupport.h"
#include "core/model/LauncherError.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmora::core {
namespace {

using namespace layoutfixtures;
using testsupport::thrownLauncherError;
using Pages = std::vector<std::vector<std::string>>;

// Large enough that no page of the sample document spills, so tests using it with that document
// see only the move itself.
constexpr std::int64_t capacity35 = 35;

// Page 1 [a, b, [Tools]], page 2 [c]; Tools holds f1, f2. "Loose" is stored but placed nowhere.
LayoutDocument sampleDocument() {
    // The revision is 7 rather than the builder's default of 0, so a test can tell that apply left
    // it alone.
    return document({page(1, {app("a"), app("b"), folderItem(1)}), page(2, {app("c")})},
                    {folder(1, "Tools", {{"f1", "f2"}}), folder(2, "Loose", {{"g1"}})}, 7);
}

// The result points into the document's own folder vector, so it must not be used after folders
// are added or removed. It is null when no folder has the name, and the first match wins when
// several do.
const LayoutFolder* findFolder(const LayoutDocument& document, std::string_view name) {
    for (const LayoutFolder& folder : document.folders) {
        if (folder.name == name) {
            return &folder;
        }
    }
    return nullptr;
}

// One refused mutation. The reason is compared as exact text inside the expected error, so
// rewording a message in the implementation breaks its row here.
struct Rejection {
    const char* label;
    LayoutMutation mutation;
    std::string reason;
};

TEST(LayoutMutationAlgorithmsTest, RejectsInvalidMutationsWithTheirReasonAndLeavesTheDocumentUntouched) {
    const ContainerID page1 = ContainerID::page(pageID(1));
    LayoutDocument noPages;
    // Several rows break two rules at once to fix the order of the checks. Creating a folder from
    // "a" and "a" with a blank name reports the repeated app, while "a" and "zz" with a blank name
    // reports the name, so the order is distinct apps, then name, then presence in the layout. For
    // moves, the apps are checked before the destination.
    const std::vector<Rejection> cases = {
        {"unknown app", LayoutMutation::moveApp("zz", page1, 0), "app is not in the layout"},
        {"missing page", LayoutMutation::moveApp("a", ContainerID::page(id(99)), 0),
         "destination page does not exist"},
        {"missing folder", LayoutMutation::moveApp("a", ContainerID::folderPage(id(99), id(98)), 0),
         "destination folder page does not exist"},
        {"missing folder page",
         LayoutMutation::moveApp("a", ContainerID::folderPage(folderID(1), id(98)), 0),
         "destination folder page does not exist"},
        {"unknown app before missing page",
         LayoutMutation::moveApp("zz", ContainerID::page(id(99)), 0), "app is not in the layout"},
        {"empty stack", LayoutMutation::moveApps({}, page1, 0), "a stack needs at least one app"},
        {"repeated app", LayoutMutation::moveApps({"a", "c", "a"}, page1, 0),
         "a stack must not repeat an app"},
        {"unknown stacked app", LayoutMutation::moveApps({"a", "zz"}, page1, 0),
         "every stacked app must be in the layout"},
        {"stack checked before destination",
         LayoutMutation::moveApps({"zz"}, ContainerID::page(id(99)), 0),
         "every stacked app must be in the layout"},
        {"unknown folder", LayoutMutation::moveFolder(id(99), pageID(2), 0),
         "folder does not exist"},
        {"unplaced folder", LayoutMutation::moveFolder(folderID(2), pageID(2), 0),
         "folder is not placed on a main page"},
        {"folder to missing page", LayoutMutation::moveFolder(folderID(1), id(99), 0),
         "destination page does not exist"},
        {"same app twice", LayoutMutation::createFolder("a", "a", "   "),
         "a folder needs two distinct apps"},
        {"blank folder name", LayoutMutation::createFolder("a", "zz", " \n\t "),
         "folder name must be non-empty"},
        {"unknown second app", LayoutMutation::createFolder("a", "zz", "New"),
         "both apps must be in the layout"},
        {"unknown target", LayoutMutation::createFolderWithApps("zz", {"a"}, "New"),
         "both apps must be in the layout"},
        {"target in stack", LayoutMutation::createFolderWithApps("a", {"b", "a"}, "New"),
         "the target app cannot be part of the stack"},
        {"stack before target", LayoutMutation::createFolderWithApps("a", {}, ""),
         "a stack needs at least one app"},
        {"new page without apps", LayoutMutation::moveAppsToNewPage({}),
         "a stack needs at least one app"},
        {"rename unknown folder", LayoutMutation::renameFolder(id(99), "Name"),
         "folder does not exist"},
        {"name checked before folder", LayoutMutation::renameFolder(id(99), "  "),
         "folder name must be non-empty"},
        {"invalid replacement",
         LayoutMutation::replaceDocument(noPages, ReplaceReason::legacyRestore),
         "the replacement layout is not valid"},
    };
    for (const Rejection& rejection : cases) {
        SCOPED_TRACE(rejection.label);
        // Each row gets a fresh document and keeps a copy, so an edit made by one row can't hide
        // in the next.
        const LayoutDocument original = sampleDocument();
        LayoutDocument working = original;
        EXPECT_EQ(thrownLauncherError([&] {
                      LayoutMutationAlgorithms::apply(rejection.mutation, capacity35, std::nullopt, working);
                  }),
                  LauncherError::invalidMutation(rejection.reason));
        // A refused mutation must leave no partial edit, such as an app already taken from its old
        // page when the destination turns out to be missing.
        EXPECT_EQ(working, original);
    }
}

TEST(LayoutMutationAlgorithmsTest, MovesAnAppWithinAndAcrossMainPagesClampingTheIndex) {
    struct Case {
        const char* label;
        std::string appID;
        std::uint16_t page;
        std::int64_t index;
        Pages expected;
    };
    // The index is clamped to the destination after the moved item has been taken out. Moving "a"
    // to index 99 first leaves [b, [Tools]], so the index becomes 2 and "a" lands last. The
    // largest and smallest 64-bit values are included because arithmetic on the raw index before
    // clamping could overflow.
    const std::vector<Case> cases = {
        {"to the front", "b", 1, 0, {{"b", "a", "[Tools]"}, {"c"}}},
        {"beyond the end", "a", 1, 99, {{"b", "[Tools]", "a"}, {"c"}}},
        {"largest index",
         "a",
         1,
         std::numeric_limits<std::int64_t>::max(),
         {{"b", "[Tools]", "a"}, {"c"}}},
        {"negative index", "[Tools]", 1, -3, {{"[Tools]", "a", "b"}, {"c"}}},
        {"smallest index",
         "c",
         1,
         std::numeric_limits<std::int64_t>::min(),
         {{"c", "a", "b", "[Tools]"}, {}}},
        {"to another page", "a", 2, 1, {{"b", "[Tools]"}, {"c", "a"}}},
        {"out of a folder", "f2", 2, 0, {{"a", "b", "[Tools]"}, {"f2", "c"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LayoutDocument working = sampleDocument();
        // Folders are moved by their own mutation, so the bracketed name serves as a marker for
        // that row and is not an app id.
        if (c.appID == "[Tools]") {
            LayoutMutationAlgorithms::apply(LayoutMutation::moveFolder(folderID(1), pageID(c.page), c.index),
                                   capacity35, std::nullopt, working);
        } else {
            LayoutMutationAlgorithms::apply(
                LayoutMutation::moveApp(c.appID, ContainerID::page(pageID(c.page)), c.index),
                capacity35, std::nullopt, working);
        }
        EXPECT_EQ(mainPages(working), c.expected);
        // Applying a mutation does not advance the revision.
        EXPECT_EQ(working.revision, 7u);
    }
}

TEST(LayoutMutationAlgorithmsTest, OverflowCarriesTrailingHiddenItemsAndCascadesOntoANewPage) {
    // Capacity 2. Page 2 already shows three; h and the folder of only hidden members are hidden.
    LayoutDocument working = document({page(1, {app("a"), app("b"), app("h"), folderItem(1)}),
                                       page(2, {app("c"), app("d"), app("e")})},
                                      {folder(1, "Gone", {{"gone"}})});
    const AppIDSet installed = installedExcept(working, {"h", "gone"});

    LayoutMutationAlgorithms::apply(LayoutMutation::moveApp("e", ContainerID::page(pageID(1)), 0), 2,
                           installed, working);

    // Inserting "e" makes page 1 [e, a, b, h, [Gone]] with three visible items. It keeps two, and
    // everything from "b" on moves to the front of page 2, the hidden "h" and [Gone] included.
    // Page 2 then shows b, c and d, keeps two of them, and passes "d" to a page created for it.
    // Page 2 showing three before the move does not raise its limit here.
    EXPECT_EQ(mainPages(working), (Pages{{"e", "a"}, {"b", "h", "[Gone]", "c"}, {"d"}}));
}

TEST(LayoutMutationAlgorithmsTest, APageShowingMoreThanCapacityKeepsShowingThatMany) {
    LayoutDocument working = document({page(1, appItems(names("a", 5))), page(2, {app("x")})});

    LayoutMutationAlgorithms::apply(LayoutMutation::moveApp("x", ContainerID::page(pageID(1)), 0), 2,
                           std::nullopt, working);

    // Page 1 showed five items at a capacity of 2, so its limit for this move is five, not two.
    // With "x" in front there are six, and only "a4" spills. It goes to page 2, which "x" has just
    // left empty, so no page is added.
    EXPECT_EQ(mainPages(working), (Pages{{"x", "a0", "a1", "a2", "a3"}, {"a4"}}));
}

TEST(LayoutMutationAlgorithmsTest, ACapacityBelowOneCountsAsOne) {
    for (std::int64_t capacity :
         {std::int64_t{0}, std::int64_t{-4}, std::numeric_limits<std::int64_t>::min()}) {
        SCOPED_TRACE(capacity);
        LayoutDocument working = document({page(1, appItems({"a", "b", "c"}))});

        LayoutMutationAlgorithms::apply(LayoutMutation::moveAppsToNewPage({"a", "b", "c"}), capacity,
                               std::nullopt, working);

        // With a limit of one, the new page [a, b, c] splits into three pages. The original page
        // stays in place although it is now empty.
        EXPECT_EQ(mainPages(working), (Pages{{}, {"a"}, {"b"}, {"c"}}));
    }
}

TEST(LayoutMutationAlgorithmsTest, MovesAppsOntoANewPageInListOrder) {
    LayoutDocument working = sampleDocument();

    LayoutMutationAlgorithms::apply(LayoutMutation::moveAppsToNewPage({"c", "f1", "a"}), capacity35,
                           std::nullopt, working);

    // The order comes from the list, not from where the apps were: "c" was on page 2, "f1" in a
    // folder and "a" on page 1. The new page goes after the existing ones, and page 2 remains
    // although it lost its only item.
    EXPECT_EQ(mainPages(working), (Pages{{"b", "[Tools]"}, {}, {"c", "f1", "a"}}));
    EXPECT_EQ(folderPages(*findFolder(working, "Tools")), (Pages{{"f2"}}));
}

TEST(LayoutMutationAlgorithmsTest, MovesAppsIntoAFolderPage) {
    // Tools: page 0 [f1, f2], page 1 [g1, h] with h hidden; four stored members.
    const auto tools = [] {
        return document({page(1, {app("a"), app("b"), folderItem(1)})},
                        {folder(1, "Tools", {{"f1", "f2"}, {"g1", "h"}})});
    };
    struct Case {
        const char* label;
        std::vector<std::string> appIDs;
        std::int64_t index;
        Pages expected;
    };
    // An index past the named page is read in two ways. Index 3 is beyond page 0 but below the
    // folder's four members, so it clamps to the end of page 0. Index 4 equals the member count
    // and means the end of the folder, which is after "g1", the last visible member, and before
    // the hidden "h". When "f1" itself moves, three members remain, so index 3 already means the
    // end.
    const std::vector<Case> cases = {
        {"inside the named page", {"a"}, 1, {{"f1", "a", "f2"}, {"g1", "h"}}},
        {"negative index", {"a"}, -1, {{"a", "f1", "f2"}, {"g1", "h"}}},
        {"past the named page's end", {"a"}, 3, {{"f1", "f2", "a"}, {"g1", "h"}}},
        {"the folder's end: after its last visible member",
         {"b", "a"},
         4,
         {{"f1", "f2"}, {"g1", "b", "a", "h"}}},
        {"a member to the folder's end", {"f1"}, 3, {{"f2"}, {"g1", "f1", "h"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LayoutDocument working = tools();
        const AppIDSet installed = installedExcept(working, {"h"});
        LayoutMutationAlgorithms::apply(
            LayoutMutation::moveApps(
                c.appIDs, ContainerID::folderPage(folderID(1), folderPageID(1, 0)), c.index),
            capacity35, installed, working);
        EXPECT_EQ(folderPages(working.folders[0]), c.expected);
    }
}

TEST(LayoutMutationAlgorithmsTest, AFullFolderPageSpillsItsOverflowHiddenOnesIncludedOntoANewPage) {
    // 28 visible members with h0 among them and h1 at the end: 30 stored.
    std::vector<std::string> members = names("v", 14);
    members.push_back("h0");
    const std::vector<std::string> rest = names("v", 14, 14);
    members.insert(members.end(), rest.begin(), rest.end());
    members.push_back("h1");
    LayoutDocument working =
        document({page(1, {app("a"), folderItem(1)})}, {folder(1, "Full", {members})});
    const AppIDSet installed = installedExcept(working, {"h0", "h1"});

    LayoutMutationAlgorithms::apply(
        LayoutMutation::moveApp("a", ContainerID::folderPage(folderID(1), folderPageID(1, 0)), 0),
        capacity35, installed, working);

    std::vector<std::string> firstPage = {"a"};
    const std::vector<std::string> kept = names("v", 27);
    firstPage.insert(firstPage.end(), kept.begin(), kept.end());
    // With "a" in front there are 29 visible members, one more than a folder page shows. The first
    // page keeps exactly the first 28 visible ones, "a" and "v0" to "v26". The rest follows in its
    // old relative order, so "h0" moves over too although it sat between "v13" and "v14". The
    // capacity of 35 passed to apply does not change the folder page size.
    EXPECT_EQ(folderPages(working.folders[0]), (Pages{firstPage, {"h0", "v27", "h1"}}));
    EXPECT_EQ(mainPages(working), (Pages{{"[Full]"}}));
}

TEST(LayoutMutationAlgorithmsTest, WithoutAnInstalledSetTheTwentyNinthMemberOpensTheNextFolderPage) {
    LayoutDocument working = document({page(1, {app("a"), folderItem(1)})},
                                      {folder(1, "Full", {names("m", 28), {"n0"}})});

    LayoutMutationAlgorithms::apply(
        LayoutMutation::moveApp("a", ContainerID::folderPage(folderID(1), folderPageID(1, 0)), 0),
        capacity35, std::nullopt, working);

    std::vector<std::string> firstPage = {"a"};
    const std::vector<std::string> kept = names("m", 27);
    firstPage.insert(firstPage.end(), kept.begin(), kept.end());
    // The overflow goes to the front of the following page when there is one, so "m27" comes
    // before "n0" and no third page is made.
    EXPECT_EQ(folderPages(working.folders[0]), (Pages{firstPage, {"m27", "n0"}}));
}

TEST(LayoutMutationAlgorithmsTest, CreatingAFolderPutsItWhereTheTargetWas) {
    LayoutDocument working = sampleDocument();

    LayoutMutationAlgorithms::apply(LayoutMutation::createFolder("b", "a", "  Work \n"), capacity35,
                           std::nullopt, working);

    // The target "b" stood at index 1, but "a" before it joins the folder too, so the folder ends
    // up at index 0. An index taken before the removal would put it behind [Tools].
    EXPECT_EQ(mainPages(working), (Pages{{"[Work]", "[Tools]"}, {"c"}}));
    const LayoutFolder* work = findFolder(working, "Work");
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->role, FolderRole::user);
    // The target comes first in the new folder, followed by the app dropped on it.
    EXPECT_EQ(folderPages(*work), (Pages{{"b", "a"}}));
    EXPECT_EQ(&working.folders.back(), work);
}

TEST(LayoutMutationAlgorithmsTest, AFolderMadeFromAFolderMemberIsAppendedAfterTheLastVisibleItem) {
    LayoutDocument working = document({page(1, {app("a"), folderItem(1), app("h")})},
                                      {folder(1, "Tools", {{"f1", "f2"}})});
    const AppIDSet installed = installedExcept(working, {"h"});

    LayoutMutationAlgorithms::apply(LayoutMutation::createFolder("f1", "a", "Pair"), capacity35, installed,
                           working);

    // "f1" sat in a folder, so it has no main page slot to hand over. The new folder goes after
    // [Tools], the last visible item once "a" is gone, and therefore before the hidden "h".
    EXPECT_EQ(mainPages(working), (Pages{{"[Tools]", "[Pair]", "h"}}));
    EXPECT_EQ(folderPages(*findFolder(working, "Tools")), (Pages{{"f2"}}));
}

TEST(LayoutMutationAlgorithmsTest, AFolderOfSixtyAppsHasPagesOf28And28And4) {
    const std::vector<std::string> stacked = names("s", 59);
    std::vector<LayoutItem> items = {app("t")};
    const std::vector<LayoutItem> rest = appItems(stacked);
    items.insert(items.end(), rest.begin(), rest.end());
    LayoutDocument working = document({page(1, items)});

    LayoutMutationAlgorithms::apply(LayoutMutation::createFolderWithApps("t", stacked, "Many"), capacity35,
                           std::nullopt, working);

    ASSERT_EQ(working.folders.size(), 1u);
    const LayoutFolder& many = working.folders[0];
    ASSERT_EQ(many.pages.size(), 3u);
    EXPECT_EQ(many.pages[0].appIDs.size(), 28u);
    EXPECT_EQ(many.pages[1].appIDs.size(), 28u);
    // The target is the first member, so page one holds "t" and "s0" to "s26", page two "s27" to
    // "s54", and four remain.
    EXPECT_EQ(many.pages[2].appIDs, (std::vector<std::string>{"s55", "s56", "s57", "s58"}));
    EXPECT_EQ(many.pages[0].appIDs.front(), "t");
    EXPECT_EQ(mainPages(working), (Pages{{"[Many]"}}));
    EXPECT_NO_THROW(working.validated());
}

TEST(LayoutMutationAlgorithmsTest, EmptiedFoldersAndFolderPagesAreRemovedButMainPagesStay) {
    LayoutDocument working =
        document({page(1, {app("a")}), page(2, {folderItem(1)}), page(3, {folderItem(2)})},
                 {folder(1, "Solo", {{"s1"}}), folder(2, "Two pages", {{"p1"}, {"p2"}})});

    LayoutMutationAlgorithms::apply(LayoutMutation::moveApps({"s1", "p2"}, ContainerID::page(pageID(1)), 1),
                           capacity35, std::nullopt, working);

    // Taking "s1" empties the folder Solo, which disappears together with its item on page 2. The
    // page itself stays, so the pages after it keep their positions.
    EXPECT_EQ(mainPages(working), (Pages{{"a", "s1", "p2"}, {}, {"[Two pages]"}}));
    ASSERT_EQ(working.folders.size(), 1u);
    // Only the emptied folder page is dropped. The surviving one keeps its id, so references to it
    // remain valid.
    EXPECT_EQ(working.folders[0].pages, (std::vector<FolderPage>{{folderPageID(2, 0), {"p1"}}}));
}

TEST(LayoutMutationAlgorithmsTest, RenamesAFolderWithTheNameTrimmed) {
    LayoutDocument working = sampleDocument();

    LayoutMutationAlgorithms::apply(LayoutMutation::renameFolder(folderID(1), "  Utilities "), capacity35,
                           std::nullopt, working);

    EXPECT_EQ(working.folders[0].name, "Utilities");
}

TEST(LayoutMutationAlgorithmsTest, ReplacingTheDocumentKeepsTheRevisionAndTakesTheCurrentSchema) {
    LayoutDocument replacement =
        document({page(9, {app("x"), folderItem(3)})}, {folder(3, "Old", {{"y"}})}, 42);
    // An older schema number and a revision of 42 make it visible that neither is taken over from
    // the replacement.
    replacement.schemaVersion = 1;
    LayoutDocument working = sampleDocument();

    LayoutMutationAlgorithms::apply(
        LayoutMutation::replaceDocument(replacement, ReplaceReason::legacyRestore), capacity35,
        std::nullopt, working);

    EXPECT_EQ(working.revision, 7u);
    EXPECT_EQ(working.schemaVersion, 2);
    EXPECT_EQ(working.pages, replacement.pages);
    EXPECT_EQ(working.folders, replacement.folders);
}

TEST(LayoutMutationAlgorithmsTest, AppendingToMainPagesGoesAfterTheLastVisibleItem) {
    struct Case {
        const char* label;
        LayoutDocument document;
        std::optional<AppIDSet> installed;
        std::int64_t capacity;
        Pages expected;
    };
    const LayoutDocument hiddenTail = document(
        {page(1, appItems({"a", "b"})), page(2, appItems({"c", "h1", "h2"})), page(3, {})});
    const LayoutDocument fullLastPage =
        document({page(1, appItems({"a", "b", "h"})), page(2, {app("k")})});
    // The append position follows the last visible item in the whole document, not the last page,
    // so the empty page 3 is passed over. In the spilling row, "x" goes after "b" on page 1, which
    // already shows two, so "x" and the hidden "h" behind it move in front of "k". With no visible
    // item the start of the first page is used, and with no page one is created.
    const std::vector<Case> cases = {
        {"before hidden items",
         hiddenTail,
         AppIDSet{"a", "b", "c", "x"},
         35,
         {{"a", "b"}, {"c", "x", "h1", "h2"}, {}}},
        {"everything visible without a set",
         hiddenTail,
         std::nullopt,
         35,
         {{"a", "b"}, {"c", "h1", "h2", "x"}, {}}},
        {"a page that shows the capacity spills at once",
         fullLastPage,
         AppIDSet{"a", "b", "x"},
         2,
         {{"a", "b"}, {"x", "h", "k"}}},
        {"nothing visible: the first page's start",
         hiddenTail,
         AppIDSet{},
         35,
         {{"x", "a", "b"}, {"c", "h1", "h2"}, {}}},
        {"no page at all", LayoutDocument{}, std::nullopt, 35, {{"x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LayoutDocument working = c.document;
        LayoutMutationAlgorithms::appendToMainPages(working, app("x"), c.capacity, c.installed);
        EXPECT_EQ(mainPages(working), c.expected);
    }
}

TEST(LayoutMutationAlgorithmsTest, FolderAppendPositionFollowsTheLastVisibleMember) {
    // The builder needs its namespace here, because the variable of the same name already hides it
    // inside its own initializer.
    const LayoutFolder folder = layoutfixtures::folder(1, "F", {{"a", "b"}, {"c", "h"}, {}});
    // A position is a page index and an insertion index within that page. Without a set, "h" at
    // index 1 of page 1 is the last visible member, giving {1, 2}. If "h" is hidden, "c" is last
    // and the result is {1, 1}. The empty third page is never chosen.
    EXPECT_EQ(LayoutMutationAlgorithms::folderAppendPosition(folder, std::nullopt),
              (LayoutMutationAlgorithms::Position{1, 2}));
    EXPECT_EQ(LayoutMutationAlgorithms::folderAppendPosition(folder, AppIDSet{"a", "b", "c"}),
              (LayoutMutationAlgorithms::Position{1, 1}));
    EXPECT_EQ(LayoutMutationAlgorithms::folderAppendPosition(folder, AppIDSet{"a"}),
              (LayoutMutationAlgorithms::Position{0, 1}));
    EXPECT_EQ(LayoutMutationAlgorithms::folderAppendPosition(folder, AppIDSet{}),
              (LayoutMutationAlgorithms::Position{0, 0}));
}

TEST(LayoutMutationAlgorithmsTest, LocatesAnAppOnAMainPageBeforeLookingInFolders) {
    const LayoutDocument sample = sampleDocument();
    using Location = LayoutMutationAlgorithms::AppLocation;
    // A location holds the folder's index, if any, then the page index and the position on that
    // page. An app on a main page has no folder index.
    EXPECT_EQ(LayoutMutationAlgorithms::locateApp("b", sample), (Location{std::nullopt, 0, 1}));
    EXPECT_EQ(LayoutMutationAlgorithms::locateApp("f2", sample), (Location{0, 0, 1}));
    EXPECT_EQ(LayoutMutationAlgorithms::locateApp("zz", sample), std::nullopt);

    LayoutDocument twice =
        document({page(1, {app("a")}), page(2, {folderItem(1)})}, {folder(1, "F", {{"a"}})});
    // With "a" stored in both places, one call removes only the main page copy, the one that
    // lookup finds first.
    LayoutMutationAlgorithms::removeApp("a", twice);
    EXPECT_EQ(mainPages(twice), (Pages{{}, {"[F]"}}));
    EXPECT_EQ(folderPages(twice.folders[0]), (Pages{{"a"}}));
}

} // namespace
} // namespace velmora::core
