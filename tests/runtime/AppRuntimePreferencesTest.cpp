/*
 * Exercises how a running runtime changes its preferences, from the edit function a caller passes
 * in to what becomes effective, saved, logged and announced. One table test compares two documents
 * directly and checks the text of their differences. The fixture tests start a runtime over input
 * doubles, send edits through `change`, and then read the effective preferences, the view's
 * display options, the status message and the log. The fixture counts announcements, and it can
 * make saving fail by putting a folder where the document belongs.
 */
#include "runtime/InputTesting.h"

#include "presentation/launcher/LauncherViewController.h"

#include <gmock/gmock.h>

namespace velmora::runtime::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(ChangedPreferenceFieldsTest, EachChangedFieldWithItsOldAndNewText) {
    const core::PreferencesDocument base;
    struct Case {
        const char* name;
        std::function<void(core::PreferencesDocument&)> edit;
        std::string text;
    };
    // Each row edits a copy of the same default document, so the text before an arrow is the
    // default, such as 7 columns. Grouped values like `entries` are printed whole on both sides
    // even if one flag changed, a missing corner prints as `-`, and an unchanged document gives an
    // empty string.
    const std::vector<Case> cases = {
        {"names", [](auto& p) { p.hideNames = true; }, "hideNames=0→1"},
        {"two fields in key order",
         [](auto& p) {
             // The sort mode is set first, yet the expected text starts with `gridColumns`: the
             // order comes from the keys and not from the edits.
             p.sortMode = core::SortMode::name;
             p.gridColumns = 8;
         },
         "gridColumns=7→8 sortMode=custom→name"},
        {"entries",
         [](auto& p) { p.entries.pinch = false; },
         "entries=hotCorner:0,hotkey:1,launchpadKey:1,pinch:1→hotCorner:0,hotkey:1,launchpadKey:1,"
         "pinch:0"},
        {"a corner where there was none",
         [](auto& p) { p.hotCorner = core::ScreenCorner::topRight; }, "hotCorner=-→topRight"},
        {"nothing", [](auto&) {}, ""},
    };
    for (const Case& c : cases) {
        core::PreferencesDocument changed = base;
        c.edit(changed);
        EXPECT_EQ(PreferencesChanges::changedPreferenceFields(base, changed), c.text) << c.name;
    }
}

class AppRuntimePreferencesTest : public InputHarness {
protected:
    // The callback can be attached after `startInput` at the earliest, because that call creates
    // the runtime. The counter therefore leaves out whatever the bootstrap announces.
    void SetUp() override {
        startInput();
        runtime->preferences().onPreferencesChanged = [this] { ++announcements; };
    }
    const core::PreferencesDocument& effective() const {
        return runtime->services()->effectivePreferences();
    }
    // Every later save fails: a folder stands where the document is written.
    void breakTheStore() {
        const fs::path document = storeDirectory() / "preferences.json";
        fs::remove(document);
        // This creates the document's own path as a folder with a child inside. A file cannot be
        // renamed over a folder, and a folder that is not empty cannot be removed by a plain
        // remove.
        fs::create_directories(document / "in-the-way");
    }
    int announcements = 0;
};

TEST_F(AppRuntimePreferencesTest, ASavedChangeIsEffectiveLoggedAppliedAndAnnounced) {
    change([](auto& p) {
        p.hideNames = true;
        p.gridColumns = 9;
    });
    EXPECT_TRUE(effective().hideNames);
    EXPECT_EQ(runtime->viewController()->contentForTesting().displayOptions().grid, (core::GridSize{9, 5}));
    // 9 columns times 5 rows gives 45 places, so the coordinator's capacity follows the new grid
    // as well as the view.
    EXPECT_EQ(runtime->coordinator()->mainScreenCapacity(), 45);
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(runtime->preferences().statusMessage(), std::nullopt);
    // The value is already in force, so the change counts as nothing: no announcement, and no
    // third line in the log check below.
    change([](auto& p) { p.hideNames = true; });
    EXPECT_EQ(announcements, 1);
    // 20 columns is refused as a whole. The grid stays at 9, nothing is announced, and the log
    // gets a rejection instead of a save.
    change([](auto& p) { p.gridColumns = 20; });
    EXPECT_EQ(effective().gridColumns, 9);
    EXPECT_EQ(announcements, 1);
    EXPECT_THAT(messagesWith("preferences "),
                ElementsAre("preferences saved gridColumns=7→9 hideNames=0→1",
                            HasSubstr("preferences change rejected: ")));
}

TEST_F(AppRuntimePreferencesTest, ChangesAskedForTogetherAreAppliedOneAfterAnother) {
    // Both tasks are queued before the executor runs. The second edit has to start from the result
    // of the first, or it would write `onboardingShown` back to false.
    base::startTask(main, runtime->updatePreferences([](auto& p) { p.onboardingShown = true; }));
    base::startTask(main,
                    runtime->updatePreferences([](auto& p) { p.legacyRestorePromptShown = true; }));
    main.runUntilIdle();
    EXPECT_TRUE(effective().onboardingShown);
    EXPECT_TRUE(effective().legacyRestorePromptShown);
    EXPECT_EQ(announcements, 2);
}

TEST_F(AppRuntimePreferencesTest, AnUnsavedChangeHoldsOnlyWhenItSwitchesEntriesOff) {
    ASSERT_TRUE(effective().entries.hotkey);
    ASSERT_TRUE(runtime->input().hotkeyEntry().isEnabled());
    breakTheStore();

    // Switching an entry off takes effect without a save, down to the hotkey entry itself, and the
    // status says that it lasts until quitting.
    change([](auto& p) { p.entries.hotkey = false; });
    EXPECT_FALSE(effective().entries.hotkey);
    EXPECT_FALSE(runtime->input().hotkeyEntry().isEnabled());
    EXPECT_EQ(runtime->preferences().statusMessage(),
              "Settings could not be saved; the change applies until Velmora quits.");

    // Switching it on again is dropped when the save fails, so the hotkey stays off from the
    // unsaved change before.
    change([](auto& p) { p.entries.hotkey = true; });
    EXPECT_FALSE(effective().entries.hotkey);
    EXPECT_EQ(runtime->preferences().statusMessage(),
              "Settings could not be saved; the previous settings stay in effect.");
    // Both attempts announce, the dropped one too, since the status message changed each time.
    EXPECT_EQ(announcements, 2);
    EXPECT_THAT(messagesWith("preferences not saved: "), ::testing::SizeIs(2));
}

TEST_F(AppRuntimePreferencesTest, TheCustomOrderRequestedByTheSortNoticeIsSaved) {
    change([](auto& p) { p.sortMode = core::SortMode::name; });
    ASSERT_EQ(runtime->viewController()->contentForTesting().displayOptions().sort, core::SortMode::name);
    // Calls the view controller's callback directly, as its sort notice would. The save runs as a
    // task, so the executor must run before the result can be read.
    runtime->viewController()->onRequestCustomOrder();
    main.runUntilIdle();
    EXPECT_EQ(effective().sortMode, core::SortMode::custom);
    EXPECT_EQ(runtime->viewController()->contentForTesting().displayOptions().sort, core::SortMode::custom);
}

} // namespace
} // namespace velmora::runtime::testing
