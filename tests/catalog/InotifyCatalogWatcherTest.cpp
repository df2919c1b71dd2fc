/*
 * Exercises the watcher on real folders with its callbacks arriving on another thread. The fixture
 * supplies a root, a counter and a watcher, and settle() lets late reports arrive before a test
 * takes a new count. The first tests deal with what is reported and how changes are grouped. The
 * others deal with lifetime: stopping, restarting and destroying the watcher from outside, from
 * its own callback, or both at once. These use promises to hold a callback at a known point, so
 * the order of events does not depend on timing.
 */
#include "catalog/InotifyCatalogWatcher.h"

#include "base/TemporaryDirectory.h"
#include "catalog/BundleFixture.h"
#include "catalog/CallbackCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora::catalog {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// In seconds. Short enough for quick tests, while settle() waits ten times as long, 10 * 0.05 =
// 0.5 seconds.
constexpr double kLatency = 0.05;
constexpr auto kPatience = 20s; // a bound for waits that should end in milliseconds

class InotifyCatalogWatcherTest : public ::testing::Test {
protected:
    fs::path root() const { return folder.path() / "Applications"; }
    void SetUp() override { fs::create_directories(root()); }

    // Waits until earlier changes have surely been reported; returns the count then.
    int settle() {
        std::this_thread::sleep_for(std::chrono::duration<double>(10 * kLatency));
        return changes.count();
    }

    // Declared first and so destroyed last: the folder is removed only after the watcher is gone.
    base::TemporaryDirectory folder;
    CallbackCounter changes; // outlives the watcher, which may call it until it is destroyed
    InotifyCatalogWatcher watcher{kLatency};
};

TEST_F(InotifyCatalogWatcherTest, ReportsBundlesAddedAndRemovedAndFoldersMadeLater) {
    const auto existing = testing::makeBundle(root(), "Old.app", {{"CFBundleName", "Old"}});
    watcher.start({root()}, changes.callback());

    // A change deep inside a bundle.
    testing::writeFile(existing / "Contents/Info.plist",
                       testing::xmlPropertyList({{"CFBundleName", "Renamed"}}));
    ASSERT_TRUE(changes.waitFor(1));

    // One change may give more than one report. Without this pause a late one could satisfy the
    // next wait and hide a missing report.
    int seen = settle();
    const auto added = testing::makeBundle(root(), "New.app", {{"CFBundleName", "New"}});
    ASSERT_TRUE(changes.waitFor(seen + 1));

    // Folders made while watching are watched themselves.
    fs::create_directories(root() / "Games/Sub");
    ASSERT_TRUE(changes.waitFor(seen + 2));
    seen = settle();
    // inotify does not watch subfolders by itself, so this report can only come if the new folders
    // were given watches of their own.
    testing::makeBundle(root() / "Games/Sub", "Deep.app", {});
    ASSERT_TRUE(changes.waitFor(seen + 1));

    seen = settle();
    fs::remove_all(added);
    EXPECT_TRUE(changes.waitFor(seen + 1));
}

TEST_F(InotifyCatalogWatcherTest, ARootThatAppearsLaterIsWatched) {
    // Not even the parent "home" exists when the watch starts, so two levels have to appear before
    // the root does.
    const auto later = folder.path() / "home/Applications";
    watcher.start({root(), later}, changes.callback());
    fs::create_directories(later);
    ASSERT_TRUE(changes.waitFor(1));

    int seen = settle();
    testing::makeBundle(later, "Late.app", {});
    ASSERT_TRUE(changes.waitFor(seen + 1));

    // Beside the missing root's parent, nothing else is watched.
    const auto missing = folder.path() / "elsewhere/Applications";
    // Starting again drops the earlier roots. "elsewhere" is missing too, so the unrelated folder
    // below appears right where it would be created, and still must not be reported.
    watcher.start({missing}, changes.callback());
    seen = settle();
    fs::create_directories(folder.path() / "unrelated");
    EXPECT_EQ(settle(), seen);
}

TEST_F(InotifyCatalogWatcherTest, ChangesDuringACallbackAreReportedOnceAfterIt) {
    std::promise<void> entered;
    std::promise<void> release;
    auto released = release.get_future().share();
    std::atomic<int> calls{0};
    watcher.start({root()}, [&] {
        // Only the first call blocks. The later ones must skip this, since a promise can be set
        // only once.
        if (calls.fetch_add(1) == 0) {
            entered.set_value();
            released.wait();
        }
        changes.callback()();
    });
    testing::writeFile(root() / "first", "1");
    ASSERT_EQ(entered.get_future().wait_for(kPatience), std::future_status::ready);
    // These changes all arrive while the first callback is held, so none of them can be reported
    // yet.
    for (int i = 0; i < 20; ++i) {
        testing::writeFile(root() / ("burst" + std::to_string(i)), "x");
    }
    release.set_value();
    // One count is for the first file, added once its callback is released, and one is for the
    // burst.
    ASSERT_TRUE(changes.waitFor(2));
    EXPECT_EQ(settle(), 2); // the whole burst was one batch: no third report follows
}

TEST_F(InotifyCatalogWatcherTest, StartingAgainReplacesTheCallback) {
    CallbackCounter first;
    watcher.start({root()}, first.callback());
    // There is no stop() in between, so start() itself must retire the earlier watch.
    watcher.start({root()}, changes.callback());
    testing::writeFile(root() / "file", "x");
    ASSERT_TRUE(changes.waitFor(1));
    // stop() waits for a running callback, so the count read next is final and the local counter
    // is no longer in use when it goes out of scope.
    watcher.stop();
    EXPECT_EQ(first.count(), 0);
}

TEST_F(InotifyCatalogWatcherTest, StopIsSafeAnywhereAndEndsTheReports) {
    InotifyCatalogWatcher neverStarted(kLatency);
    // Stopping must be harmless before any start and when repeated, here and again below after a
    // real watch.
    neverStarted.stop();
    neverStarted.stop();

    watcher.start({root()}, changes.callback());
    watcher.stop();
    watcher.stop();
    testing::writeFile(root() / "after-stop", "x");
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(InotifyCatalogWatcherTest, StopFromInsideTheCallbackDoesNotDeadlock) {
    std::promise<void> done;
    std::atomic<int> calls{0};
    watcher.start({root()}, [&] {
        ++calls;
        // Here stop() is called by the very callback it would otherwise wait for, so it must
        // return without waiting.
        watcher.stop();
        done.set_value();
    });
    testing::writeFile(root() / "file", "x");
    ASSERT_EQ(done.get_future().wait_for(kPatience), std::future_status::ready);
    // The stop must hold after the callback has returned as well: this change may not raise the
    // count above one.
    testing::writeFile(root() / "second", "x");
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(calls.load(), 1);
}

TEST_F(InotifyCatalogWatcherTest, StopWaitsForACallbackInProgress) {
    std::promise<void> entered;
    std::promise<void> release;
    auto released = release.get_future().share();
    std::atomic<bool> callbackFinished{false};
    watcher.start({root()}, [&] {
        entered.set_value();
        released.wait();
        callbackFinished = true;
    });
    testing::writeFile(root() / "file", "x");
    ASSERT_EQ(entered.get_future().wait_for(kPatience), std::future_status::ready);

    // Run on another thread, because the call is expected to block until the callback is released
    // further down.
    auto stopped = std::async(std::launch::async, [&] { watcher.stop(); });
    // Still waiting after 100 ms while the callback is held. Once it is released, stop() must
    // return, and the flag shows that the callback had run to its end by then.
    EXPECT_EQ(stopped.wait_for(100ms), std::future_status::timeout);
    release.set_value();
    ASSERT_EQ(stopped.wait_for(kPatience), std::future_status::ready);
    EXPECT_TRUE(callbackFinished);
}

TEST_F(InotifyCatalogWatcherTest, ARestartFromTheCallbackKeepsWatching) {
    std::atomic<int> calls{0};
    watcher.start({root()}, [&] {
        ++calls;
        watcher.stop();
        // The new watch has a different callback, so later changes go to the counter and calls
        // stays at one.
        watcher.start({root()}, changes.callback());
    });
    testing::writeFile(root() / "first", "x");
    // The count at this point may already include reports from the new watch, so it is read and
    // not assumed to be zero.
    const int seen = settle();
    testing::writeFile(root() / "second", "x");
    EXPECT_TRUE(changes.waitFor(seen + 1));
    EXPECT_EQ(calls.load(), 1);
}

// The callback restarts the watch but is held between its stop and its start, so a stop from
// another thread comes in between: that stop wins, and no watch outlives it.
TEST_F(InotifyCatalogWatcherTest, AStopFromOutsideWinsOverARestartFromTheCallback) {
    std::promise<void> entered;
    std::promise<void> release;
    std::promise<void> restarted;
    auto released = release.get_future().share();
    watcher.start({root()}, [&] {
        watcher.stop();
        entered.set_value();
        released.wait();
        watcher.start({root()}, changes.callback());
        restarted.set_value();
    });
    testing::writeFile(root() / "file", "x");
    ASSERT_EQ(entered.get_future().wait_for(kPatience), std::future_status::ready);

    auto stopped = std::async(std::launch::async, [&] { watcher.stop(); });
    EXPECT_EQ(stopped.wait_for(100ms), std::future_status::timeout); // waits for the callback
    release.set_value();
    ASSERT_EQ(stopped.wait_for(kPatience), std::future_status::ready);
    // Makes sure that start() was really called and had returned before the next file is written.
    // Otherwise a count of zero would prove nothing.
    ASSERT_EQ(restarted.get_future().wait_for(kPatience), std::future_status::ready);
    testing::writeFile(root() / "after-stop", "x");
    EXPECT_EQ(settle(), 0);
}

TEST_F(InotifyCatalogWatcherTest, DestroyingTheWatcherWaitsForACallbackThatRestartsIt) {
    auto owned = std::make_unique<InotifyCatalogWatcher>(kLatency);
    // reset() clears the pointer in owned before it runs the destructor, so the callback could not
    // reach the watcher through owned at that moment.
    InotifyCatalogWatcher* restarting = owned.get(); // still there while its destructor runs
    std::promise<void> entered;
    std::promise<void> release;
    auto released = release.get_future().share();
    std::atomic<bool> callbackFinished{false};
    restarting->start({root()}, [&] {
        restarting->stop();
        entered.set_value();
        released.wait();
        restarting->start({root()}, changes.callback());
        callbackFinished = true;
    });
    testing::writeFile(root() / "file", "x");
    ASSERT_EQ(entered.get_future().wait_for(kPatience), std::future_status::ready);

    auto destroyed = std::async(std::launch::async, [&] { owned.reset(); });
    // The destructor must be blocked here. If it returned early, the callback would call start()
    // on a watcher that no longer exists.
    EXPECT_EQ(destroyed.wait_for(100ms), std::future_status::timeout);
    release.set_value();
    ASSERT_EQ(destroyed.wait_for(kPatience), std::future_status::ready);
    EXPECT_TRUE(callbackFinished);
}

TEST_F(InotifyCatalogWatcherTest, TheWatcherCanBeDestroyedFromItsOwnCallback) {
    auto owned = std::make_unique<InotifyCatalogWatcher>(kLatency);
    std::promise<void> done;
    owned->start({root()}, [&] {
        // The destructor runs inside the callback, so it cannot wait for that callback to end as
        // it does when called from another thread.
        owned.reset();
        done.set_value();
    });
    testing::writeFile(root() / "file", "x");
    ASSERT_EQ(done.get_future().wait_for(kPatience), std::future_status::ready);
    settle(); // the thread ends after the callback without touching the destroyed watcher
}

// Four threads with 25 rounds each make 200 starts and 100 stops in no fixed order. The second
// start in a round often meets a running watch, its own or that of another thread.
TEST_F(InotifyCatalogWatcherTest, StartsAndStopsFromSeveralThreadsAtOnceAreSafe) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 25; ++i) {
                watcher.start({root()}, changes.callback());
                watcher.start({root()}, changes.callback());
                watcher.stop();
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Each thread ends with a stop, so whatever the order, the last call of all is a stop and the
    // watcher is idle here. The fresh start then shows that it still works.
    const int seen = settle();
    watcher.start({root()}, changes.callback());
    testing::writeFile(root() / "file", "x");
    EXPECT_TRUE(changes.waitFor(seen + 1));
}

} // namespace
} // namespace velmora::catalog
