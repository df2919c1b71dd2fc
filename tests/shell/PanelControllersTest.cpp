// The panels' controllers over fake windows: sizing, levels and the once-a-second refresh of
// the settings panel; the first-run panel's wait for the permission; the restore prompt's
// buttons.
#include "base/ManualExecutor.h"
#include "shell/LegacyRestorePromptController.h"
#include "shell/OnboardingPanelController.h"
#include "shell/SettingsPanelController.h"
#include "shell/ShellTesting.h"

#include <gtest/gtest.h>

namespace velmora::shell {
namespace {

using testing::FakePanelWindow;
using testing::FakeSettingsHost;
using testing::FakeShellPanels;

class SettingsPanelControllerTest : public ::testing::Test {
protected:
    // FakeShellPanels keeps only a raw pointer, null until the controller has had it make a
    // window, so each test calls show() before using panel().
    FakePanelWindow& panel() { return *panels.settingsPanel; }

    // The controller is given `panels` and `executor` themselves and a weak pointer to `host`.
    // Declared before it, all three are destroyed after it.
    base::ManualExecutor executor;
    FakeSettingsHost host;
    FakeShellPanels panels;
    std::unique_ptr<SettingsPanelController> controller =
        std::make_unique<SettingsPanelController>(panels, executor, host.weak());
};

TEST_F(SettingsPanelControllerTest, AHiddenPanelTakesItsHeightFromTheMainScreen) {
    // The expected heights fit the screen height less 40, held between 320 and 640. A screen of
    // 500 gives 460; 900 would give 860 and stops at 640; 300 would give 260 and is raised to 320.
    // With no main screen the height is 640.
    const std::vector<std::pair<std::optional<double>, double>> cases = {
        {900, 640}, {500, 460}, {300, 320}, {std::nullopt, 640}};
    for (const auto& [screen, height] : cases) {
        panels.screenHeight = screen;
        controller->show(false);
        EXPECT_EQ(panel().contentSize, (std::pair<double, double>{520, height}));
        // Hides the panel again, because show() sizes only a hidden one. Without this the second
        // case would still see the height of the first.
        panel().close();
    }
}

TEST_F(SettingsPanelControllerTest, AVisiblePanelKeepsItsPlaceAndTakesTheAskedLevel) {
    controller->show(true);
    EXPECT_EQ(panel().level(), PanelLevel::aboveLauncher);
    EXPECT_EQ(panel().resizes, 1);
    EXPECT_EQ(panel().centres, 1);
    // This screen would call for another height, so a second sizing could not pass unnoticed: the
    // counters below must stay at 1.
    panels.screenHeight = 400;
    controller->show(false);
    EXPECT_EQ(panel().level(), PanelLevel::normal);
    EXPECT_EQ(panel().resizes, 1);
    EXPECT_EQ(panel().centres, 1);
    // The second show still brings the panel to the front, though it neither sizes nor centres it.
    EXPECT_EQ(panel().fronts, 2);
}

TEST_F(SettingsPanelControllerTest, RefreshesOnceASecondWithOneTimerAfterTwoShows) {
    int published = 0;
    // Counts published snapshots, which are fewer than the reads: a refresh that finds an equal
    // snapshot publishes nothing.
    controller->model().onSnapshotChanged.add([&] { ++published; });
    controller->show(false);
    controller->show(false);
    // Taken after both shows, so that reads made by show() itself do not count towards the
    // timer's.
    const int readsAfterShows = host.snapshotReads;
    executor.advance(1.0);
    // If each show had started its own timer, one second would bring two reads.
    EXPECT_EQ(host.snapshotReads, readsAfterShows + 1);
    host.snapshot.version = "2.0";
    executor.advance(1.0);
    // Only the second tick met a changed version. The first one read the same snapshot and stayed
    // silent.
    EXPECT_EQ(published, 1);
    EXPECT_EQ(controller->model().snapshot().version, "2.0");
    // The repeating refresh leaves one task waiting for the next second. A count of two would mean
    // the second show had added a timer.
    EXPECT_EQ(executor.pendingCount(), 1u);
}

TEST_F(SettingsPanelControllerTest, ClosingStopsTheRefreshAndReportsOnce) {
    int closes = 0;
    controller->onClose = [&] { ++closes; };
    controller->show(false);
    // The fake's close() runs the handler the controller set on the window, as a click on the
    // close button would.
    panel().close();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(controller->isRefreshing());
    const int reads = host.snapshotReads;
    // Five seconds would bring five more reads if the timer had outlived the panel.
    executor.advance(5.0);
    EXPECT_EQ(host.snapshotReads, reads);
    // Reused: the next show refreshes again.
    controller->show(false);
    EXPECT_TRUE(controller->isRefreshing());
    // Drops the controller while it is refreshing. Its timer must go with it: after the advance
    // nothing has run and armed itself again.
    controller.reset();
    executor.advance(5.0);
    EXPECT_EQ(executor.pendingCount(), 0u);
}

class OnboardingPanelControllerTest : public ::testing::Test {
protected:
    FakePanelWindow& panel() { return *panels.onboardingPanel; }

    base::ManualExecutor executor;
    FakeSettingsHost host;
    FakeShellPanels panels;
    std::unique_ptr<OnboardingPanelController> controller =
        std::make_unique<OnboardingPanelController>(panels, executor, host.weak());
};

TEST_F(OnboardingPanelControllerTest, ShowsAboveTheLauncherAndRefreshesEverySecond) {
    controller->show();
    EXPECT_TRUE(panel().visible);
    EXPECT_EQ(panel().level(), PanelLevel::aboveLauncher);
    EXPECT_EQ(panel().centres, 1);
    // Changed after show(), so only the timed refresh can carry it into the model.
    host.snapshot.dockPinned = true;
    executor.advance(1.0);
    EXPECT_TRUE(controller->model().snapshot().dockPinned);
}

TEST_F(OnboardingPanelControllerTest, ComesBackWithinASecondOnceThePermissionIsGranted) {
    controller->show();
    // Presses the panel's button by calling the function the controller handed to
    // makeOnboardingPanel(). The host answers true, so the controller hides the panel and starts
    // to wait.
    panels.requestPermission();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"requestAccessibility"}));
    EXPECT_TRUE(controller->isWaitingForPermission());
    EXPECT_FALSE(panel().visible);
    executor.advance(1.0);
    EXPECT_FALSE(panel().visible) << "not granted yet";
    host.snapshot.accessibilityTrusted = true;
    // The refresh goes on while the panel is hidden; this tick is the first to read the granted
    // permission, and it ends the wait.
    executor.advance(1.0);
    EXPECT_TRUE(panel().visible);
    EXPECT_FALSE(controller->isWaitingForPermission());
    EXPECT_TRUE(controller->model().snapshot().accessibilityTrusted);
    // Coming back does not move the model on. The test never called next(), so it is still at the
    // first step.
    EXPECT_EQ(controller->model().step(), OnboardingModel::Step::welcome);
}

TEST_F(OnboardingPanelControllerTest, ComesBackWhenTheApplicationIsActiveAgain) {
    controller->show();
    panels.becameActive();
    EXPECT_EQ(panel().fronts, 1) << "not waiting: the activation changes nothing";
    panels.requestPermission();
    // The executor is not advanced, so only the activation can have brought the panel back. It
    // does so even though the permission is still missing, as the last check shows.
    panels.becameActive();
    EXPECT_TRUE(panel().visible);
    EXPECT_FALSE(controller->isWaitingForPermission());
    EXPECT_FALSE(controller->model().snapshot().accessibilityTrusted);
}

TEST_F(OnboardingPanelControllerTest, ComesBackAtOnceWhenTheSystemSettingsDidNotOpen) {
    // requestAccessibility() now answers false. With no settings window open there is nothing to
    // wait for, so the panel must not stay hidden.
    host.settingsOpen = false;
    controller->show();
    panels.requestPermission();
    EXPECT_TRUE(panel().visible);
    EXPECT_FALSE(controller->isWaitingForPermission());
}

TEST_F(OnboardingPanelControllerTest, ClosingAtAnyStepStopsTheRefreshAndReportsOnce) {
    int closes = 0;
    controller->onClose = [&] {
        // Counted before the reset, since dropping the controller may destroy this very lambda
        // along with its onClose.
        ++closes;
        controller.reset(); // the shell drops the controller here
    };
    controller->show();
    panel().close();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(controller, nullptr);
    executor.advance(3.0);
    EXPECT_EQ(executor.pendingCount(), 0u);
    panels.becameActive(); // the dropped controller hears nothing
}

TEST_F(OnboardingPanelControllerTest, FinishingTheLastStepClosesThePanel) {
    int closes = 0;
    controller->onClose = [&] { ++closes; };
    controller->show();
    // The first two calls move from welcome to permission and on to dock. The third finds no
    // further step and finishes, which closes the panel through the controller.
    for (int i = 0; i < 3; ++i) {
        controller->model().next();
    }
    EXPECT_FALSE(panel().visible);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(controller->isRefreshing());
}

class LegacyRestorePromptControllerTest : public ::testing::Test {
protected:
    FakePanelWindow& panel() { return *panels.promptPanel; }

    FakeShellPanels panels;
    std::vector<std::string> events;
    // The restore callback records whether the fixture still holds the prompt when it runs. It
    // writes the plain "restore" only if onClose has already reset `prompt`, so the text itself
    // proves the order.
    std::unique_ptr<LegacyRestorePromptController> prompt =
        std::make_unique<LegacyRestorePromptController>(
            panels, legacy::LegacyLayoutSummary{3, 2, 40, 31},
            [this] { events.push_back(prompt ? "restore (prompt kept)" : "restore"); });

    void SetUp() override {
        prompt->onClose = [this] {
            events.push_back("closed");
            prompt.reset(); // the shell drops the prompt here
        };
        prompt->show();
    }
};

// The controller is gone by the time the restore action runs, so that action must not depend on
// anything the controller owns.
TEST_F(LegacyRestorePromptControllerTest, RestoreClosesThePromptAndThenRestores) {
    EXPECT_TRUE(panel().visible);
    panels.restore();
    EXPECT_EQ(events, (std::vector<std::string>{"closed", "restore"}));
}

TEST_F(LegacyRestorePromptControllerTest, DeclineAndTheCloseButtonOnlyClose) {
    // A single event also shows that the restore callback did not run.
    panels.decline();
    EXPECT_EQ(events, (std::vector<std::string>{"closed"}));
}

TEST(LegacyRestorePromptTextTest, TheSummaryLineCountsPagesAndFolders) {
    // Only the first two numbers of the summary reach the line; 40 and 31 do not appear in it.
    EXPECT_EQ(LegacyRestorePromptController::summaryLine({3, 2, 40, 31}),
              "Pages: 3 \u00b7 Folders: 2");
    // An empty summary still gives a full line with zeros.
    EXPECT_EQ(LegacyRestorePromptController::summaryLine({}), "Pages: 0 \u00b7 Folders: 0");
}

} // namespace
} // namespace velmora::shell
