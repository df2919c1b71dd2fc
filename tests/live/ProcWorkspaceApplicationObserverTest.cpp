/*
 * Checks an observer that derives launches and terminations of applications from a folder of
 * process entries. The fixture adds and removes entries on disk, while a manual executor supplies
 * the time. A change therefore goes unreported until the clock is advanced to the next look, which
 * the tests expect every two seconds.
 */
#include "live/ProcWorkspaceApplicationObserver.h"

#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/TemporaryDirectory.h"
#include "live/LinuxTesting.h"

#include <gtest/gtest.h>

namespace velmora::live {
namespace {

namespace fs = std::filesystem;

class ProcWorkspaceApplicationObserverTest : public ::testing::Test {
protected:
    ProcWorkspaceApplicationObserverTest() {
        testing::makeBundle(apps / "Other.app", "other", "#!/bin/sh\n", "org.example.other");
        testing::makeBundle(apps / "Editor.app", "editor", "#!/bin/sh\n", "org.example.editor");
        fs::create_directories(proc / "self");
    }

    void run(const std::string& pid, const std::string& bundle) {
        fs::create_directories(proc / pid);
        // The link target takes the bundle's stem as file name: "Other.app" gives
        // Other.app/Contents/MacOS/Other.
        fs::create_symlink(apps / bundle / "Contents/MacOS" / fs::path(bundle).stem(),
                           proc / pid / "exe");
    }
    void end(const std::string& pid) { fs::remove_all(proc / pid); }

    // Order matters here: both paths are built from folder, and workspace is built last from the
    // members above it.
    base::TemporaryDirectory folder;
    base::LiveFileSystem fileSystem;
    base::ManualExecutor executor;
    fs::path apps = folder.path() / "Applications";
    fs::path proc = folder.path() / "proc";
    ProcWorkspaceApplicationObserver workspace{fileSystem, executor, proc};
};

TEST_F(ProcWorkspaceApplicationObserverTest, ListsTheProcessesOfABundleInOrder) {
    run("977", "Other.app");
    run("412", "Other.app");
    run("500", "Editor.app");
    // 977 was added first, so the ascending order comes from the observer.
    EXPECT_EQ(workspace.runningPIDs("org.example.other"), (std::vector<std::int32_t>{412, 977}));
    EXPECT_TRUE(workspace.runningPIDs("").empty());
    // An ended process that is not reaped yet has no executable any more.
    fs::remove(proc / "412" / "exe");
    EXPECT_EQ(workspace.runningPIDs("org.example.other"), (std::vector<std::int32_t>{977}));
}

TEST_F(ProcWorkspaceApplicationObserverTest, TellsLaunchesAndTerminationsAtTheNextLook) {
    int launches = 0;
    int terminations = 0;
    auto onLaunch = workspace.add("org.example.other", true, [&] { ++launches; });
    auto onEnd = workspace.add("org.example.other", false, [&] { ++terminations; });

    // The look at 2 s finds Editor.app, which nobody observes. Process 412 appears after it, so
    // nothing is told at 3 s and the launch is told at 4 s.
    run("500", "Editor.app");
    executor.advance(2.0);
    EXPECT_EQ(launches, 0);
    run("412", "Other.app");
    executor.advance(1.0);
    EXPECT_EQ(launches, 0);
    executor.advance(1.0);
    EXPECT_EQ(launches, 1);
    end("412");
    executor.advance(2.0);
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(launches, 1);

    // Dropping both registrations must also cancel the scheduled look, or a task would stay
    // pending.
    onLaunch.reset();
    onEnd.reset();
    EXPECT_EQ(executor.pendingCount(), 0u);
}

} // namespace
} // namespace velmora::live
