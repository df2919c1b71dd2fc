/*
 * Scans a private copy of the demo home through CatalogService on the live file system and
 * compares the records with what the home is expected to hold. The fixture copies the home before
 * each test, refresh() drives one scan to its end on the manual executor, and demoApps() cuts the
 * snapshot down to the records below the copy. One test runs InotifyCatalogWatcher beside the
 * service. There the order is change, report, refresh: a report only says that something changed,
 * and the new records come from the refresh that follows.
 */
#include "base/Clock.h"
#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/TemporaryDirectory.h"
#include "catalog/AppDistributionService.h"
#include "catalog/BundleFixture.h"
#include "catalog/CallbackCounter.h"
#include "catalog/CatalogService.h"
#include "catalog/InotifyCatalogWatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace velmora::catalog {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One row of the expected result. The path doubles as the key that demoApps() produces, so it
// keeps the subfolder, as in "Utilities/Basalt Archive.app".
struct ExpectedApp {
    std::string path; // below Applications
    std::string name;
    std::string category;
    // Not derived from the category: Card Castle is in card-games and Chess Garden in games, yet
    // both are expected to be false.
    bool storeGame = false;
};

// Goes in front of every category in the table, not just those of games: "music" is compared as
// "public.app-category.music".
const std::string kGames = "public.app-category.";

// What scripts/make-demo-home puts in the demo home.
const std::vector<ExpectedApp> kDemoApps{
    {"Atlas Maps.app", "Atlas Maps", "navigation"},
    {"Beacon Mail.app", "Beacon Mail", "productivity"},
    {"Cinder Notes.app", "Cinder Notes", "productivity"},
    {"Driftwood Photos.app", "Driftwood Photos", "photography"},
    {"Ember Music.app", "Ember Music", "music"},
    {"Fjord Browser.app", "Fjord Browser", "utilities"},
    {"Glimmer Calendar.app", "Glimmer Calendar", "productivity"},
    {"Harbor Contacts.app", "Harbor Contacts", "social-networking"},
    {"Inkwell Writer.app", "Inkwell Writer", "productivity"},
    {"Juniper Tasks.app", "Juniper Tasks", "productivity"},
    {"Lumen Preview.app", "Lumen Preview", "graphics-design"},
    {"Meridian Weather.app", "Meridian Weather", "weather"},
    {"Nimbus Drive.app", "Nimbus Drive", "utilities"},
    {"Orchid Paint.app", "Orchid Paint", "graphics-design"},
    {"Quill Reader.app", "Quill Reader", "books"},
    {"Ripple Chat.app", "Ripple Chat", "social-networking"},
    {"Sable Podcasts.app", "Sable Podcasts", "entertainment"},
    {"Tundra Books.app", "Tundra Books", "books"},
    {"Umber Clock.app", "Umber Clock", "utilities"},
    {"Vesper Video.app", "Vesper Video", "video"},
    {"Willow Finance.app", "Willow Finance", "finance"},
    {"Yarrow Recipes.app", "Yarrow Recipes", "lifestyle"},
    {"Zephyr Translate.app", "Zephyr Translate", "reference"},
    {"Aurora Stocks.app", "Aurora Stocks", "finance"},
    {"Cobalt Code.app", "Cobalt Code", "developer-tools"},
    {"Dune Dictionary.app", "Dune Dictionary", "reference"},
    {"Echo Voice Memos.app", "Echo Voice Memos", "productivity"},
    {"Garnet Fonts.app", "Garnet Fonts", "graphics-design"},
    {"Utilities/Basalt Archive.app", "Basalt Archive", "utilities"},
    {"Utilities/Flint Scanner.app", "Flint Scanner", "utilities"},
    {"Utilities/Hazel Keychain.app", "Hazel Keychain", "utilities"},
    {"Utilities/Kestrel Terminal.app", "Kestrel Terminal", "developer-tools"},
    {"Utilities/Pebble Calculator.app", "Pebble Calculator", "utilities"},
    {"Asteroid Drift.app", "Asteroid Drift", "action-games", true},
    {"Board Baron.app", "Board Baron", "board-games", true},
    {"Card Castle.app", "Card Castle", "card-games"},
    {"Dice Dynasty.app", "Dice Dynasty", "dice-games", true},
    {"Puzzle Pond.app", "Puzzle Pond", "puzzle-games", true},
    {"Racing Ridge.app", "Racing Ridge", "racing-games"},
    {"Word Weaver.app", "Word Weaver", "word-games", true},
    {"Trivia Tower.app", "Trivia Tower", "trivia-games"},
    {"Chess Garden.app", "Chess Garden", "games"},
    {"Games/Pixel Quest.app", "Pixel Quest", "role-playing-games", true},
    {"Games/Sky Sim.app", "Sky Sim", "simulation-games"},
    {"Games/Strategy Realm.app", "Strategy Realm", "strategy-games"},
};

class DemoHomeTest : public ::testing::Test {
protected:
    // Each test works on its own copy, so adding or removing a bundle in one cannot change what
    // another finds.
    void SetUp() override { files.copyTree(VELMORA_DEMO_HOME, home()); }

    fs::path home() const { return folder.path() / "home"; }
    fs::path applications() const { return home() / "Applications"; }

    // The service must be built on this fixture's executor, because that is the one run here until
    // the snapshot is ready.
    core::CatalogSnapshot refresh(CatalogService& service) {
        return base::runToCompletion(executor, service.refresh());
    }

    // The records of the demo home, by their path below Applications; the machine's own
    // application folders may hold others.
    std::map<std::string, core::AppRecord> demoApps(const core::CatalogSnapshot& snapshot) const {
        std::map<std::string, core::AppRecord> apps;
        for (const auto& app : snapshot.apps) {
            // The comparison is by path text alone, with no look at the disk. A bundle at
            // Applications/Games/Sky Sim.app gives "Games/Sky Sim.app", while one outside the copy
            // gives a path that starts with ".." and is dropped. An empty result means that no
            // relative path exists.
            const auto relative = app.url.lexically_relative(applications());
            if (!relative.empty() && *relative.begin() != "..") {
                apps.emplace(relative.string(), app);
            }
        }
        return apps;
    }

    // Members are destroyed in reverse order, so the temporary folder goes last, and distribution,
    // which is built from executor and files, goes before both of them.
    base::TemporaryDirectory folder;
    base::LiveFileSystem files;
    base::LiveWallClock clock;
    base::ManualExecutor executor;
    AppDistributionService distribution{executor, files};
};

TEST_F(DemoHomeTest, FindsEverySampleBundleWithItsNameCategoryAndGameFlag) {
    // The production roots can reach beyond the demo home, which is why this test must filter
    // through demoApps() before it counts.
    CatalogService service(executor, CatalogService::productionRoots(home()), distribution, files,
                           clock, {"en"});
    const auto apps = demoApps(refresh(service));
    // Equal sizes together with the contains() check on each row also rule out extra bundles,
    // since no path occurs twice in the table.
    ASSERT_EQ(apps.size(), kDemoApps.size());
    for (const auto& expected : kDemoApps) {
        SCOPED_TRACE(expected.path);
        ASSERT_TRUE(apps.contains(expected.path));
        const auto& app = apps.at(expected.path);
        EXPECT_EQ(app.displayName, expected.name);
        EXPECT_EQ(app.categoryType, kGames + expected.category);
        EXPECT_EQ(app.isAppStoreGame, expected.storeGame);
        // This has to be an ASSERT, because the next line dereferences the icon path.
        ASSERT_TRUE(app.iconURL);
        EXPECT_TRUE(fs::is_regular_file(*app.iconURL));
        EXPECT_TRUE(app.deletionCandidate);
    }
    // bundleName and displayName are separate fields: this app is displayed as "Cobalt Code" but
    // its bundle name has no space.
    EXPECT_EQ(apps.at("Cobalt Code.app").bundleName, "CobaltCode"); // the binary Info.plist
    EXPECT_EQ(apps.at("Cobalt Code.app").id, "bundle:dev.velmora.demo.cobaltcode");
    // An id has two forms, "bundle:" with the identifier or "path:" with the full path. This one
    // depends on where the temporary folder is, so it is put together here.
    EXPECT_EQ(apps.at("Yarrow Recipes.app").id,
              "path:" + (applications() / "Yarrow Recipes.app").string());
    EXPECT_EQ(apps.at("Ember Music.app").iconURL,
              applications() / "Ember Music.app/Contents/Resources/AppIcon.icns");
}

TEST_F(DemoHomeTest, LocalizedNamesFollowTheLanguage) {
    const std::map<std::string, std::string> german{
        {"Atlas Maps.app", "Atlas Karten"},          // text strings
        {"Meridian Weather.app", "Meridian Wetter"}, // UTF-16 strings
        {"Tundra Books.app", "Tundra Bücher"},       // binary strings
        {"Umber Clock.app", "Umber Uhr"},
    };
    // The regional tag de-AT must lead to the German names. Beacon Mail, which is not in the map
    // above, keeps its English name.
    CatalogService service(executor, {applications()}, distribution, files, clock, {"de-AT", "en"});
    const auto apps = demoApps(refresh(service));
    for (const auto& [path, name] : german) {
        EXPECT_EQ(apps.at(path).displayName, name) << path;
    }
    EXPECT_EQ(apps.at("Beacon Mail.app").displayName, "Beacon Mail");

    // Only French is asked for, so the English name of Umber Clock below cannot come from "en"
    // being in the list.
    CatalogService french(executor, {applications()}, distribution, files, clock, {"fr"});
    const auto frenchApps = demoApps(refresh(french));
    EXPECT_EQ(frenchApps.at("Meridian Weather.app").displayName, "Météo Meridian");
    EXPECT_EQ(frenchApps.at("Umber Clock.app").displayName, "Umber Clock"); // no French: English
}

TEST_F(DemoHomeTest, ABundleAddedOrRemovedWhileWatchingGivesANewSnapshot) {
    // With the copy as the only root, nothing installed on the machine gets into the snapshots, so
    // whole app lists can be compared at the end.
    CatalogService service(executor, {applications()}, distribution, files, clock, {"en"});
    const auto first = refresh(service);
    CallbackCounter changes;
    InotifyCatalogWatcher watcher(0.05);
    watcher.start({applications()}, changes.callback());

    // Read before the change, so that waiting for seen + 1 asks for a report that came after this
    // point.
    int seen = changes.count();
    const auto added = testing::makeBundle(
        applications() / "Games", "Fresh.app",
        {{"CFBundleIdentifier", "dev.velmora.demo.fresh"}, {"CFBundleName", "Fresh"}});
    ASSERT_TRUE(changes.waitFor(seen + 1));
    // The report may come before the last file of the bundle is written; refresh until the
    // scan sees it, as the runtime's next report would.
    const auto hasFresh = [](const core::CatalogSnapshot& snapshot) {
        return std::any_of(snapshot.apps.begin(), snapshot.apps.end(), [](const auto& app) {
            return app.id == "bundle:dev.velmora.demo.fresh";
        });
    };
    auto second = refresh(service);
    // Gives up after 100 pauses of 50 ms, about five seconds plus the scans. If the bundle is
    // still missing then, the at() below throws and the test fails.
    for (int i = 0; i < 100 && !hasFresh(second); ++i) {
        std::this_thread::sleep_for(50ms);
        second = refresh(service);
    }
    // Only "greater" can be asked for here, because the loop may have refreshed any number of
    // times.
    EXPECT_GT(second.generation, first.generation);
    EXPECT_EQ(demoApps(second).at("Games/Fresh.app").id, "bundle:dev.velmora.demo.fresh");

    seen = changes.count();
    fs::remove_all(added);
    // The removal is complete before the wait begins. Even if a late report about the added files
    // ends the wait, the refresh below sees the folder without the bundle.
    ASSERT_TRUE(changes.waitFor(seen + 1));
    const auto third = refresh(service);
    // Exactly one refresh lies between the two snapshots, so the step is known to be one.
    EXPECT_EQ(third.generation, second.generation + 1);
    EXPECT_FALSE(demoApps(third).contains("Games/Fresh.app"));
    // Compares the full records, so the round trip must leave no trace in the other apps either.
    EXPECT_EQ(third.apps, first.apps);
    watcher.stop();
}

} // namespace
} // namespace velmora::catalog
