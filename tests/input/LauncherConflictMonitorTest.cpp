/*
 * Drives the monitor with launches and quits in a fake workspace and compares the whole history of
 * its reports, so a missing, doubled or misordered report fails a test. The fixture installs
 * onChange in its constructor, because start can report at once when a claimant is already
 * running. A last test covers the text of the stop reason.
 */
#include "input/LauncherConflictMonitor.h"
#include "EntryTesting.h"

#include <gtest/gtest.h>

namespace velmora::input {
namespace {

using testing::FakeWorkspace;
using Change = std::pair<bool, std::vector<std::int32_t>>;

class LauncherConflictMonitorTest : public ::testing::Test {
protected:
    LauncherConflictMonitorTest() {
        monitor.onChange = [this](bool conflicting, const std::vector<std::int32_t>& pids) {
            changes.emplace_back(conflicting, pids);
        };
    }

    FakeWorkspace workspace;
    LauncherConflictMonitor monitor{workspace, ConflictingLauncher{"org.example.other", "Other"}};
    std::vector<Change> changes;
};

TEST_F(LauncherConflictMonitorTest, ALauncherAlreadyRunningIsReportedByStartItself) {
    workspace.running = {{412, "org.example.other"}};
    monitor.start();
    EXPECT_EQ(changes, (std::vector<Change>{{true, {412}}}));
    EXPECT_TRUE(monitor.isConflicting());
}

TEST_F(LauncherConflictMonitorTest, FollowsEveryChangeOfTheClaimants) {
    monitor.start();
    EXPECT_TRUE(changes.empty());
    workspace.launch(412, "org.example.other");
    workspace.launch(977, "org.example.other");
    // One claimant is left, so the flag stays true and the list shrinks to 977; the flag turns
    // false with the last quit, which empties the list.
    workspace.quit(412);
    workspace.quit(977);
    EXPECT_EQ(changes, (std::vector<Change>{
                           {true, {412}}, {true, {412, 977}}, {true, {977}}, {false, {}}}));
    EXPECT_FALSE(monitor.isConflicting());
    EXPECT_TRUE(monitor.claimantPIDs().empty());
}

TEST_F(LauncherConflictMonitorTest, OtherApplicationsAndTerminatedOnesDoNotCount) {
    monitor.start();
    workspace.launch(10, "org.example.editor");
    // Marked before the launch, so the matching identifier alone must not be enough.
    workspace.terminated.insert(20);
    workspace.launch(20, "org.example.other");
    EXPECT_TRUE(changes.empty());
}

TEST_F(LauncherConflictMonitorTest, ASecondStartObservesNothingMore) {
    monitor.start();
    monitor.start();
    // One start registers two observers; a start that registered again would give 4.
    EXPECT_EQ(workspace.observerCount(), 2u);
    monitor.stop();
    EXPECT_EQ(workspace.observerCount(), 0u);
}

TEST(ConflictingLauncherTest, TheStopReasonIsTheNameAndRunning) {
    EXPECT_EQ((ConflictingLauncher{"a.b", "Other"}).runningReason(), "Other running");
}

} // namespace
} // namespace velmora::input
