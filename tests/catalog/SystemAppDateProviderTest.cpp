/*
 * Checks how dates reported by the system are combined with those held in an activity store. The
 * fixture answers metadata questions from an in-memory map, so a test fills both sources before
 * asking for dates. Most work runs on one manual executor that a helper drives to completion; one
 * test gives the provider a background executor instead. The last test calls the real metadata
 * lookup on a temporary folder.
 */
#include "catalog/SystemAppDateProvider.h"

#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/SerialExecutor.h"
#include "base/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

namespace velmora::catalog {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using Metadata = SystemAppDateProvider::Metadata;

const base::WallTime kInstalled = sys_days{2026y / 3 / 16} + 9h;

// The path is built from the identifier, so "early" becomes "/Applications/early.app", the key a
// test uses in `system`. No such bundle has to exist, because the fixture's lookup never touches
// the disk.
core::AppRecord app(const std::string& id) {
    core::AppRecord record;
    record.id = id;
    record.url = "/Applications/" + id + ".app";
    return record;
}

class SystemAppDateProviderTest : public ::testing::Test {
protected:
    core::AppDatesByID datesOf(std::vector<core::AppRecord> records) {
        return base::runToCompletion(executor, provider.dates(std::move(records)));
    }

    base::TemporaryDirectory folder;
    base::LiveFileSystem files;
    base::ManualExecutor executor;
    // Declared after the executor, folder and file system it is built from, and before the
    // provider that is built on it. Reordering these members would hand out references to objects
    // not yet constructed.
    AppActivityStore activity{executor, folder.path(), files};
    std::map<fs::path, Metadata> system;
    SystemAppDateProvider provider{activity, executor, [this](const fs::path& url) {
                                       const auto found = system.find(url);
                                       // A path without an entry yields two empty dates, so a test
                                       // lists just the bundles that have a system date.
                                       return found == system.end() ? Metadata{} : found->second;
                                   }};
};

TEST_F(SystemAppDateProviderTest, MergesTheSystemDatesWithTheActivityRecord) {
    base::runToCompletion(executor, activity.recordFirstSeen({"early", "plain"}, kInstalled));
    // Has to come second: applications in the first recording get no date, while these three count
    // as added at this later time.
    base::runToCompletion(
        executor, activity.recordFirstSeen({"later", "both", "reversed"}, kInstalled + 72h));
    base::runToCompletion(executor, activity.recordLaunchFromLauncher("both", kInstalled + 10min));
    base::runToCompletion(executor, activity.recordLaunchFromLauncher("reversed", kInstalled));
    system["/Applications/early.app"] = {kInstalled - 24h, std::nullopt};
    system["/Applications/later.app"] = {kInstalled + 1h, std::nullopt}; // beats the later sighting
    system["/Applications/both.app"] = {std::nullopt, kInstalled + 5min};
    // The launch above is at +0 min and the system says +5 min, so the system's date wins. For
    // "both" it is +10 against +5 min and the launch wins: the later use is kept either way.
    system["/Applications/reversed.app"] = {std::nullopt, kInstalled + 5min};

    const auto dates = datesOf(
        {app("early"), app("plain"), app("later"), app("both"), app("reversed"), app("unknown")});
    EXPECT_EQ(dates.size(), 6u);
    EXPECT_EQ(dates.at("early"), (core::AppDates{kInstalled - 24h, std::nullopt}));
    EXPECT_EQ(dates.at("plain"), core::AppDates{}); // seen at the first recording: no date
    EXPECT_EQ(dates.at("later").added, kInstalled + 1h);
    EXPECT_EQ(dates.at("both"), (core::AppDates{kInstalled + 72h, kInstalled + 10min}));
    EXPECT_EQ(dates.at("reversed"), (core::AppDates{kInstalled + 72h, kInstalled + 5min}));
    EXPECT_EQ(dates.at("unknown"), core::AppDates{});
}

TEST_F(SystemAppDateProviderTest, EqualLastUsedDatesAndMissingActivity) {
    system["/Applications/a.app"] = {std::nullopt, kInstalled};
    EXPECT_EQ(datesOf({app("a")}).at("a"), (core::AppDates{std::nullopt, kInstalled}));
    EXPECT_TRUE(datesOf({}).empty());
    // The result is keyed by identifier, so the same application asked about twice gives one
    // entry.
    EXPECT_EQ(datesOf({app("a"), app("a")}).size(), 1u);
}

TEST_F(SystemAppDateProviderTest, AskingAboutABundleThatFailsGivesNoSystemDates) {
    SystemAppDateProvider failing(activity, executor, [](const fs::path&) -> Metadata {
        throw std::runtime_error("unreadable");
    });
    // The launch comes from the activity store, so it must survive the exception thrown by the
    // system lookup.
    base::runToCompletion(executor, activity.recordLaunchFromLauncher("a", kInstalled));
    EXPECT_EQ(base::runToCompletion(executor, failing.dates({app("a")})).at("a"),
              (core::AppDates{std::nullopt, kInstalled}));
}

TEST_F(SystemAppDateProviderTest, AsksAboutBundlesOnItsOwnExecutor) {
    base::SerialExecutor background;
    // Atomic because the lookup writes it on the background thread while the test reads it on its
    // own.
    std::atomic<bool> onBackground{false};
    SystemAppDateProvider offThread(activity, background, [&](const fs::path&) {
        onBackground = background.isCurrent();
        return Metadata{};
    });
    auto handle = base::startTask(executor, offThread.dates({app("a")}));
    // The lookup finishes on another thread at an unknown moment, so the manual executor is pumped
    // repeatedly until the continuation has arrived. The bound turns a hang into a failed
    // assertion after roughly ten seconds or more.
    for (int i = 0; i < 10000 && !handle.isDone(); ++i) {
        executor.runUntilIdle();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(handle.isDone());
    EXPECT_EQ(handle.result().size(), 1u);
    EXPECT_TRUE(onBackground);
}

TEST(SystemAppDateProviderMetadataTest, TheBirthTimeIsTheAddedDate) {
    base::TemporaryDirectory folder;
    // Rounding down and taking off a second allows for coarse file times: 12:00:05.7 becomes
    // 12:00:04.
    const auto before = floor<seconds>(system_clock::now()) - 1s;
    fs::create_directories(folder.path() / "New.app");
    const auto metadata = SystemAppDateProvider::fileSystemMetadata(folder.path() / "New.app");
    EXPECT_EQ(metadata.lastUsed, std::nullopt);
    if (!metadata.added) {
        GTEST_SKIP() << "this file system keeps no birth times";
    }
    EXPECT_GE(*metadata.added, before);
    EXPECT_LE(*metadata.added, system_clock::now() + 1s);
    EXPECT_EQ(SystemAppDateProvider::fileSystemMetadata(folder.path() / "missing").added,
              std::nullopt);
}

} // namespace
} // namespace velmora::catalog
