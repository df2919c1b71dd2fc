/*
 * Turns a legacy layout and a catalog into a layout document and compares the result as short
 * text, one string for each main page. The tests share one path: build records, call `plan`, which
 * also validates the document, and pass it to `describe`. They cover what is restored, dropped or
 * split, where the remaining applications go, and how the page capacity applies. One test sends a
 * plan through a store on disk and back, and the last checks the time stamp used for backups.
 */
#include "legacy/LegacyRestorePlanner.h"

#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/TemporaryDirectory.h"
#include "core/model/LayoutDocument.h"
#include "legacy/LegacyFixture.h"
#include "legacy/LegacyRestoreBackup.h"
#include "storage/LayoutStore.h"
#include "storage/StoreWritePolicy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <unordered_set>
#include <vector>

namespace velmora::legacy {
namespace {

using testsupport::app;
using testsupport::folder;
using testsupport::installed;

// Each main page as its items separated by blanks; an application by its bundle identifier, a
// folder as "name(role)[members|members]" with its pages separated by "|".
std::vector<std::string> describe(const core::LayoutDocument& document) {
    // Cuts the seven characters of "bundle:" only where the id starts with them; an id of another
    // kind stays whole in the text.
    const auto bare = [](const std::string& appID) {
        return appID.rfind("bundle:", 0) == 0 ? appID.substr(7) : appID;
    };
    std::vector<std::string> pages;
    for (const core::LayoutPage& page : document.pages) {
        std::string text;
        for (const core::LayoutItem& item : page.items) {
            text += text.empty() ? "" : " ";
            if (item.isApp()) {
                text += bare(item.appID());
                continue;
            }
            // A folder item carries only an id, so the folder is looked up in the document. An id
            // without a folder becomes visible text, which makes the comparison fail instead of
            // reading past the end.
            const auto found = std::find_if(document.folders.begin(), document.folders.end(),
                                            [&](const core::LayoutFolder& candidate) {
                                                return candidate.id == item.folderID();
                                            });
            if (found == document.folders.end()) {
                text += "<missing folder>";
                continue;
            }
            text += found->name + "(" + std::string(core::toString(found->role)) + ")[";
            for (std::size_t p = 0; p < found->pages.size(); ++p) {
                text += p == 0 ? "" : "|";
                for (std::size_t m = 0; m < found->pages[p].appIDs.size(); ++m) {
                    text += (m == 0 ? "" : " ") + bare(found->pages[p].appIDs[m]);
                }
            }
            text += "]";
        }
        // A page without items is kept as an empty string, so the length of the result is the
        // number of pages.
        pages.push_back(text);
    }
    return pages;
}

// Installed applications named by their identifiers, "a0", "a1", ...
std::vector<core::AppRecord> numbered(const std::string& prefix, int count) {
    std::vector<core::AppRecord> apps;
    for (int i = 0; i < count; ++i) {
        // The padding to two digits makes text order equal to number order, "a02" before "a10".
        // This holds for counts up to 100.
        const std::string id = prefix + (i < 10 ? "0" : "") + std::to_string(i);
        apps.push_back(installed(id));
    }
    return apps;
}

// The records must have a bundle identifier, since it is dereferenced without a check.
std::vector<std::string> ids(const std::vector<core::AppRecord>& apps) {
    std::vector<std::string> result;
    for (const core::AppRecord& record : apps) {
        result.push_back(*record.bundleID);
    }
    return result;
}

// Plans, and checks that the plan is a valid document of fresh, distinct ids.
core::LayoutDocument plan(const LegacyLayout& layout, const core::CatalogSnapshot& catalog,
                          std::int64_t capacity) {
    core::LayoutDocument document = LegacyRestorePlanner::document(layout, catalog, capacity);
    EXPECT_NO_THROW(document.validated());
    EXPECT_EQ(document.schemaVersion, 2);
    EXPECT_EQ(document.revision, 0u);
    return document;
}

TEST(LegacyRestorePlannerTest, RestoresPagesAndFoldersAsFarAsTheirApplicationsAreInstalled) {
    const std::vector<core::AppRecord> many = numbered("m", 30);
    std::vector<core::AppRecord> apps{installed("a"), installed("b"), installed("c")};
    apps.insert(apps.end(), many.begin(), many.end());
    // "A" finds "a" despite its case, the folder without a name is called "Folder", and
    // identifiers that are not installed drop out. Of the last page only "c" remains, and it
    // becomes the second page because the one before it has vanished.
    const LegacyLayout layout{{
        {app("A"), folder("Big", ids(many)), app("gone"), folder("", {"b", "gone"})},
        {folder("Gone", {"gone.too"}), app("gone.three")}, // nothing left of this page
        {app("b"), app("c"), app("a")},                    // "b" and "a" were placed already
    }};
    const std::vector<std::string> pages = describe(plan(layout, testsupport::catalog(apps), 30));
    std::string big = "Big(user)[";
    // A folder page takes 28 members, so the 30 in "Big" are split into m00 to m27 and then m28
    // and m29.
    for (int i = 0; i < 28; ++i) {
        big += (i == 0 ? "m" : " m") + std::string(i < 10 ? "0" : "") + std::to_string(i);
    }
    big += "|m28 m29]";
    EXPECT_EQ(pages, (std::vector<std::string>{"a " + big + " Folder(user)[b]", "c"}));
}

TEST(LegacyRestorePlannerTest, UnmentionedApplicationsFollowInFirstLayoutOrderWithTheGamesLast) {
    // The catalog order is mixed on purpose: the expected order follows the names with case and
    // accents folded (apple, eclair, zither), not the catalog. The games, sorted the same way,
    // share one folder at the end.
    const auto catalog = testsupport::catalog({
        installed("z.zither", "Zither"), installed("g.quest", "Quest", true),
        installed("k.kept", "Kept"), installed("a.apple", "apple"),
        installed("g.chess", "Chess", true),
        installed("e.eclair", "\u00C9clair"), // folded: "eclair"
    });
    const LegacyLayout layout{{{app("k.kept")}}};
    EXPECT_EQ(describe(plan(layout, catalog, 30)),
              (std::vector<std::string>{"k.kept a.apple e.eclair z.zither "
                                        "Games(games)[g.chess g.quest]"}));
}

TEST(LegacyRestorePlannerTest, NothingMatchedGivesAFirstLayoutOverPagesOfTheCapacity) {
    const std::vector<core::AppRecord> apps = numbered("a", 7);
    const LegacyLayout layout{{{app("missing"), folder("Gone", {"missing.too"})}}};
    // Seven applications at three to a page give pages of 3, 3 and 1. Folders whose members are
    // all missing leave no trace.
    EXPECT_EQ(describe(plan(layout, testsupport::catalog(apps), 3)),
              (std::vector<std::string>{"a00 a01 a02", "a03 a04 a05", "a06"}));
    // Even without applications the document has one page, which is empty.
    EXPECT_EQ(describe(plan(layout, testsupport::catalog({}), 3)), std::vector<std::string>{""});
    EXPECT_EQ(describe(plan(LegacyLayout{}, testsupport::catalog(apps), 0)).size(), 7u)
        << "a capacity below 1 counts as 1";
    EXPECT_EQ(describe(plan(LegacyLayout{}, testsupport::catalog(apps), -5)).size(), 7u);
}

TEST(LegacyRestorePlannerTest, ARestoredPageBeyondTheCapacityStaysWholeAndTheNextAppGoesOn) {
    const std::vector<core::AppRecord> restored = numbered("r", 40);
    std::vector<core::AppRecord> apps = restored;
    apps.push_back(installed("x.extra"));
    std::vector<LegacyLayout::Entry> page;
    for (const std::string& id : ids(restored)) {
        page.push_back(app(id));
    }
    const std::vector<std::string> pages =
        describe(plan(LegacyLayout{{page}}, testsupport::catalog(apps), 35));
    ASSERT_EQ(pages.size(), 2u);
    // Forty items are joined by 39 blanks. Counting blanks works because these identifiers contain
    // none.
    EXPECT_EQ(std::count(pages[0].begin(), pages[0].end(), ' '), 39);
    EXPECT_EQ(pages[1], "x.extra");
}

TEST(LegacyRestorePlannerTest, ACatalogListingAnIdTwicePlacesItOnce) {
    // The same identifier under another name: "d.dup" must still appear once. "k.kept" is also
    // listed twice, and the layout has placed it already, so it must not return among the
    // applications that follow.
    core::AppRecord again = installed("d.dup", "Other name");
    const auto catalog = testsupport::catalog(
        {installed("d.dup"), installed("k.kept"), again, installed("k.kept"), installed("e.e")});
    EXPECT_EQ(describe(plan(LegacyLayout{{{app("k.kept")}}}, catalog, 30)),
              (std::vector<std::string>{"k.kept d.dup e.e"}));
}

TEST(LegacyRestorePlannerTest, ThePlanRoundTripsThroughTheLayoutStore) {
    std::vector<core::AppRecord> apps = numbered("a", 40);
    apps.push_back(installed("g.game", "Game", true));
    // The first folder needs more than one page: even without "a00", which the main page has
    // already placed, 30 members exceed the 28 that fit. The blanks around "Tools" check that a
    // planned name comes back from the store unchanged.
    const LegacyLayout layout{{
        {app("a00"), folder("Two pages", ids(numbered("a", 31))), app("a39")},
        {folder("  Tools ", {"a35", "a36"})},
    }};
    const core::LayoutDocument document = plan(layout, testsupport::catalog(apps), 4);

    std::unordered_set<base::Uuid> containerIDs;
    for (const core::LayoutPage& page : document.pages) {
        containerIDs.insert(page.id);
    }
    for (const core::LayoutFolder& saved : document.folders) {
        containerIDs.insert(saved.id);
        for (const core::FolderPage& page : saved.pages) {
            containerIDs.insert(page.id);
        }
    }
    // No page or folder may be left with the value of a default-constructed id.
    EXPECT_FALSE(containerIDs.contains(base::Uuid()));

    base::TemporaryDirectory directory;
    base::LiveFileSystem files;
    base::ManualExecutor executor;
    // The store is declared after the directory, files and executor it is given, so it is
    // destroyed before them.
    storage::LayoutStore store(directory.path(), files, executor);
    base::runToCompletion(executor, store.load());
    base::runToCompletion(executor,
                          store.configureWritePolicy(storage::StoreWritePolicy::writable));
    const std::uint64_t revision = base::runToCompletion(executor, store.save(document, 0));

    // A second store on the same directory has to read the files, so the comparison does not rest
    // on what the first one holds in memory.
    storage::LayoutStore reopened(directory.path(), files, executor);
    const storage::LayoutStore::LoadResult loaded =
        base::runToCompletion(executor, reopened.load());
    // Saving assigns the revision, so that is the one field taken from the store; everything else
    // must equal the plan.
    core::LayoutDocument expected = document;
    expected.revision = revision;
    EXPECT_EQ(loaded, storage::LayoutStore::LoadResult::ready(expected, false));
}

TEST(LegacyRestorePlannerTest, TheBackupStampIsTheUtcTimeInCompactForm) {
    using namespace std::chrono;
    // The 999 milliseconds show that the stamp cuts off fractions: the seconds stay 05 and are not
    // rounded up to 06.
    const base::WallTime time =
        sys_days{year{2026} / March / 14} + hours{9} + minutes{30} + seconds{5} + milliseconds{999};
    EXPECT_EQ(LegacyRestoreBackup::fileStamp(time), "20260314T093005Z");
}

} // namespace
} // namespace velmora::legacy
