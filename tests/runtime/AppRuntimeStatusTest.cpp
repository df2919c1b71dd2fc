/*
 * Checks the texts in which the runtime explains its own state: the short status about gestures
 * and permissions, and the diagnostics summary of several lines. The tests set up doubles for
 * permission, event frames and running applications, start the runtime, and compare whole
 * sentences or single summary lines. Summary lines are addressed by index, so a line added or
 * moved in the summary shifts the expectations after it. One test builds a runtime without
 * bootstrapping it to see what the summary falls back to.
 */
#include "runtime/InputTesting.h"

#include "runtime/StatusTexts.h"

#include <gmock/gmock.h>

namespace velmora::runtime::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// `std::getline` yields no extra empty line for a newline at the end, but it keeps empty lines in
// the middle. The line counts below rely on this.
std::vector<std::string> linesOfText(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

class AppRuntimeStatusTest : public InputHarness {};

TEST_F(AppRuntimeStatusTest, TheGestureStatusSaysWhatStandsInTheWay) {
    // Denied before `startInput`, so the runtime meets the missing permission during its
    // bootstrap. The requirement text is appended to the end of the general sentence.
    gesturePermission->granted = false;
    gesturePermission->requirementText = "Add your user to the \"input\" group.";
    startInput();
    EXPECT_EQ(runtime->statusText(),
              "Pinch, the Launchpad key and the hot corner need permission: turn on Velmora in "
              "System Settings › Privacy & Security › Accessibility. Opening Velmora from its app "
              "icon always works. Add your user to the \"input\" group.");

    // The permission is still denied here. With pinch switched off the message goes away
    // altogether instead of naming the remaining entries.
    change([](auto& p) { p.entries.pinch = false; });
    EXPECT_EQ(runtime->statusText(), std::nullopt);
    // This identifier is the one `inputPlatform` registers as the conflicting launcher, and the
    // name in the message comes from the same place. The conflict is reported although pinch is
    // off.
    workspace.launch(412, "org.example.other");
    main.runUntilIdle();
    EXPECT_EQ(runtime->inputStatusText(),
              "Other Launcher is running, so pinch gestures are paused. Quit Other Launcher to "
              "enable them; opening Velmora from its app icon always works.");
}

TEST_F(AppRuntimeStatusTest, AnUnavailableProviderGivesItsReasonAndAnObservingOneNothing) {
    frames->failsToStart = true;
    startInput();
    EXPECT_EQ(runtime->inputStatusText(),
              "Gestures unavailable: event tap creation failed. Open Velmora from its app icon "
              "instead.");
    // Clearing the flag alone changes nothing in the running input; rearming makes it start again,
    // and the reason disappears once the tap observes.
    frames->failsToStart = false;
    runtime->rearmInputAndToggle();
    main.runUntilIdle();
    EXPECT_EQ(runtime->inputStatusText(), std::nullopt);
}

TEST(PermissionPaneTest, NamedByTheSystemsMajorVersion) {
    // The name of the settings pane depends on the major version: 26 still gives the old name and
    // 27 the new one.
    EXPECT_EQ(StatusTexts::permissionPaneName(26), "Accessibility");
    EXPECT_EQ(StatusTexts::permissionPaneName(27), "Device Control and Data Access");
}

TEST_F(AppRuntimeStatusTest, TheSummaryDescribesTheRun) {
    startInput();
    // A shortcut set in the shortcut component turns the hotkey part of the entries line into
    // `true(recorded)`; without one the last test sees `none`.
    shortcuts.setShortcut(input::GlobalShortcut::toggleLauncher,
                          input::KeyboardShortcut{0x20, input::KeyboardShortcut::control});
    change([](auto& p) {
        p.entries.hotCorner = true;
        p.hotCorner = core::ScreenCorner::bottomLeft;
        p.gridRows = 4;
    });
    const std::vector<std::string> lines = linesOfText(runtime->diagnosticsSummary());
    // Eleven lines with a layout line at index 9. `ASSERT` stops the test here, because the
    // indexing below would otherwise read past the end.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_THAT(lines[0], StartsWith("version="));
    EXPECT_EQ(lines[1], "accessibility=granted");
    EXPECT_EQ(lines[2], "listenTap=observing");
    EXPECT_EQ(lines[3], "takeoverTap=observing");
    EXPECT_EQ(lines[4], "entries pinch=true launchpadKey=true hotkey=true(recorded) "
                        "hotCorner=true(bottomLeft)");
    EXPECT_EQ(lines[5], "conflictingLauncherRunning=false");
    EXPECT_EQ(lines[6], "persistenceIssues=0");
    EXPECT_EQ(lines[7], "exportedAt=2026-03-14T09:26:53Z");
    EXPECT_THAT(lines[8], StartsWith("binaryID="));
    EXPECT_THAT(lines[8], HasSubstr(" debugImageID=notApplicable"));
    EXPECT_THAT(lines[9], StartsWith("layout "));
    EXPECT_EQ(lines[10], "view sort=custom columns=7 rows=4 hideNames=false");
}

TEST_F(AppRuntimeStatusTest, WithoutServicesTheSummaryHasNoLayoutLineAndTheDefaults) {
    // Constructed but not bootstrapped, so there are no services. The layout line drops out, which
    // moves the view line from index 10 to 9, and the grid shows the default 5 rows.
    runtime = std::make_unique<AppRuntime>(inputPlatform());
    const std::vector<std::string> lines = linesOfText(runtime->diagnosticsSummary());
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[2], "listenTap=none");
    EXPECT_EQ(lines[4], "entries pinch=false launchpadKey=false hotkey=false(none) "
                        "hotCorner=false(none)");
    EXPECT_EQ(lines[9], "view sort=custom columns=7 rows=5 hideNames=false");
}

} // namespace
} // namespace velmora::runtime::testing
