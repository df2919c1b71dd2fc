/*
 * Tests global shortcuts from end to end: a shortcut is set or read from the stored defaults,
 * grabbed on a private Xvfb server, and pressed with xdotool. The key callback is registered once
 * in the set-up and adds to a counter when the executor is drained. Setting a shortcut and
 * enabling it are separate steps, and a grab needs both, in either order.
 */
#include "live/X11GlobalShortcuts.h"

#include "base/LiveFileSystem.h"
#include "base/TemporaryDirectory.h"
#include "input/GlobalShortcut.h"
#include "live/X11InputTesting.h"
#include "storage/FileUserDefaults.h"

#include <gtest/gtest.h>

namespace velmora::live {
namespace {

using input::KeyboardShortcut;

const std::string kName(input::GlobalShortcut::toggleLauncher);
// 0x20 is the code of the space character, as 0x6c further down is that of a small l.
const KeyboardShortcut kControlAltSpace{0x20, KeyboardShortcut::control | KeyboardShortcut::alt};
// What the settings panel's recorder writes for it.
const base::Json kStoredControlAltSpace = "Ctrl+Alt+Space";

class X11GlobalShortcutsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.display()) {
            GTEST_SKIP() << "Xvfb did not start";
        }
        display = *server.display();
        shortcuts = std::make_unique<X11GlobalShortcuts>(executor, &defaults, display);
        shortcuts->onKeyDown(kName, [this] { ++presses; });
    }

    // Presses `keys` and waits for up to `expected` deliveries; answers how many came.
    int press(const std::string& keys, int expected) {
        EXPECT_TRUE(testing::xdotool(display, {"key", keys}));
        testing::runUntil(executor, [&] { return presses >= expected; }, expected > presses ? 5 : 0.3);
        // A running total for the whole test and not the presses of this call, so a second
        // successful press is expected to answer 2.
        return presses;
    }

    testing::XvfbServer server;
    std::string display;
    base::ManualExecutor executor;
    base::TemporaryDirectory folder;
    base::LiveFileSystem fileSystem;
    // Built from fileSystem and folder, so it has to be declared after them. The shortcuts object
    // holds a pointer to it and is declared later, so it is destroyed first.
    storage::FileUserDefaults defaults{fileSystem, folder.path(), "com.quillhaven.velmora"};
    std::unique_ptr<X11GlobalShortcuts> shortcuts;
    int presses = 0;
};

TEST_F(X11GlobalShortcutsTest, TheRecordedShortcutFiresWhileEnabledAndWithLockKeysLit) {
    shortcuts->setShortcut(kName, kControlAltSpace);
    EXPECT_EQ(defaults.value("KeyboardShortcuts_toggleLauncher"), kStoredControlAltSpace);
    shortcuts->enable(kName);
    ASSERT_TRUE(shortcuts->isGrabbed(kName));
    EXPECT_EQ(press("ctrl+alt+space", 1), 1);
    EXPECT_EQ(press("space", 1), 1);

    // A lit Caps Lock adds its own bit to the state of each key press, and X matches the modifiers
    // of a grab exactly. A grab for Control and Alt alone would therefore miss this press.
    ASSERT_TRUE(testing::xdotool(display, {"key", "Caps_Lock"}));
    EXPECT_EQ(press("ctrl+alt+space", 2), 2);
    // Lock state lives in the server, so the second press puts it out again for the steps that
    // follow.
    ASSERT_TRUE(testing::xdotool(display, {"key", "Caps_Lock"}));

    shortcuts->disable(kName);
    EXPECT_FALSE(shortcuts->isGrabbed(kName));
    EXPECT_EQ(press("ctrl+alt+space", 2), 2);
}

TEST_F(X11GlobalShortcutsTest, ANewShortcutReplacesTheGrabAndNoneGrabsNothing) {
    // Enabling without a shortcut grabs nothing but is remembered, so the setShortcut below grabs
    // at once without another enable.
    shortcuts->enable(kName);
    EXPECT_FALSE(shortcuts->isGrabbed(kName));
    shortcuts->setShortcut(kName, kControlAltSpace);
    EXPECT_TRUE(shortcuts->isGrabbed(kName));
    shortcuts->setShortcut(kName, KeyboardShortcut{0x6c, KeyboardShortcut::super}); // Super+L
    EXPECT_EQ(press("ctrl+alt+space", 0), 0);
    EXPECT_EQ(press("super+l", 1), 1);
    shortcuts->setShortcut(kName, std::nullopt);
    EXPECT_FALSE(shortcuts->isGrabbed(kName));
    EXPECT_EQ(shortcuts->shortcut(kName), std::nullopt);
}

TEST_F(X11GlobalShortcutsTest, AShortcutKeptByAnEarlierRunIsReadFromTheDefaults) {
    // Stored after the set-up has built the shortcuts object, so a value read only in its
    // constructor would be missed.
    defaults.set("KeyboardShortcuts_toggleLauncher", kStoredControlAltSpace);
    EXPECT_EQ(shortcuts->shortcut(kName), kControlAltSpace);
    shortcuts->enable(kName);
    EXPECT_EQ(press("ctrl+alt+space", 1), 1);
}

TEST_F(X11GlobalShortcutsTest, AShortcutTheRecorderStoredIsTakenAtTheNextEnable) {
    shortcuts->enable(kName);
    EXPECT_FALSE(shortcuts->isGrabbed(kName));
    defaults.set("KeyboardShortcuts_toggleLauncher", kStoredControlAltSpace);
    shortcuts->enable(kName);
    EXPECT_EQ(press("ctrl+alt+space", 1), 1);
}

TEST_F(X11GlobalShortcutsTest, AShortcutAnotherClientHoldsIsNotGrabbed) {
    // A second X client with no defaults, so its shortcut lives in memory only. X gives a key with
    // its modifiers to one client at a time, and the first to grab it keeps it.
    X11GlobalShortcuts other(executor, nullptr, display);
    other.setShortcut(kName, kControlAltSpace);
    other.enable(kName);
    ASSERT_TRUE(other.isGrabbed(kName));
    shortcuts->setShortcut(kName, kControlAltSpace);
    shortcuts->enable(kName);
    EXPECT_FALSE(shortcuts->isGrabbed(kName));
}

} // namespace
} // namespace velmora::live
