/*
 * Tests the tap that grabs the launcher key and asks a handler whether to swallow the press or
 * pass it on. Presses come from xdotool, the handler runs when the test drains the executor, and a
 * focused window of another client shows whether the key got through. Leaving the executor
 * undrained plays a stalled main thread. The last tests need no server: they check how modifiers
 * are translated and that a start without a display fails.
 */
#include "live/X11LauncherKeyTap.h"

#include "input/KeyFields.h"
#include "live/X11InputTesting.h"
#include "live/X11KeyGrabber.h"

#include <gtest/gtest.h>

namespace velmora::live {
namespace {

using input::KeyFields;
using input::TakeoverVerdict;

class X11LauncherKeyTapTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.display()) {
            GTEST_SKIP() << "Xvfb did not start";
        }
        display = *server.display();
    }

    // Starts the tap answering `verdict` for every key and recording what it was given.
    void startAnswering(TakeoverVerdict verdict) {
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(tap.start(
            [this, verdict](const input::TakeoverEvent& event) {
                // std::get throws if the event is of another kind, so these tests rely on the tap
                // giving key events only.
                keys.push_back(std::get<KeyFields>(event));
                return verdict;
            },
            [this](const std::string& reason) { disabled.push_back(reason); }));
    }

    testing::XvfbServer server;
    std::string display;
    base::ManualExecutor executor;
    // Members are built before SetUp runs, so the display is passed as the optional it is and may
    // be empty when Xvfb did not start.
    X11LauncherKeyTap tap{executor, server.display()};
    std::vector<KeyFields> keys;
    std::vector<std::string> disabled;
};

TEST_F(X11LauncherKeyTapTest, ASwallowedLauncherKeyNeverReachesTheFocusedWindow) {
    testing::FocusedWindow focus(display);
    startAnswering(TakeoverVerdict::swallow);
    ASSERT_TRUE(testing::xdotool(display, {"key", "XF86LaunchA"}));
    ASSERT_TRUE(testing::runUntil(executor, [&] { return keys.size() == 1; }));
    EXPECT_EQ(keys[0], (KeyFields{131, 0, false}));
    // The handler has already answered by now, so a press let through would show up within this
    // wait.
    EXPECT_EQ(focus.pressesWithin(0.3), 0);
}

TEST_F(X11LauncherKeyTapTest, APassedLauncherKeyIsReplayedToTheFocusedWindow) {
    testing::FocusedWindow focus(display);
    startAnswering(TakeoverVerdict::pass);
    ASSERT_TRUE(testing::xdotool(display, {"key", "ctrl+XF86LaunchA"}));
    ASSERT_TRUE(testing::runUntil(executor, [&] { return keys.size() == 1; }));
    // Control on the desktop arrives as the command flag, not as the control flag.
    EXPECT_EQ(keys[0].flags, KeyFields::commandFlag);
    // The replayed launcher key, after the Control key that was never grabbed.
    EXPECT_EQ(focus.pressesWithin(0.5), 2);
}

TEST_F(X11LauncherKeyTapTest, AnUnansweredPressGoesOnAndTheTapReportsATimeout) {
    testing::FocusedWindow focus(display);
    startAnswering(TakeoverVerdict::swallow);
    ASSERT_TRUE(testing::xdotool(display, {"key", "XF86LaunchA"}));
    // The main thread stalls: nothing it was given runs until after the time-out.
    EXPECT_EQ(focus.pressesWithin(1.5), 1);
    // The report is posted like the key events, so it is seen only once the executor runs again.
    // The window got the press before that, so passing it on does not depend on the main thread.
    ASSERT_TRUE(testing::runUntil(executor, [&] { return !disabled.empty(); }));
    EXPECT_EQ(disabled, std::vector<std::string>{"timeout"});
}

TEST_F(X11LauncherKeyTapTest, AfterStopNothingIsGrabbedAndNothingDelivered) {
    testing::FocusedWindow focus(display);
    startAnswering(TakeoverVerdict::swallow);
    tap.stop();
    ASSERT_TRUE(testing::xdotool(display, {"key", "XF86LaunchA"}));
    // With the grab gone the press goes straight to the focused window, and the swallow verdict
    // has no effect.
    EXPECT_EQ(focus.pressesWithin(0.3), 1);
    executor.runUntilIdle();
    EXPECT_TRUE(keys.empty());
}

TEST_F(X11LauncherKeyTapTest, AKeyAnotherClientHoldsCannotBeTaken) {
    // Holds the key through its own connection. X refuses a second client the same grab, and start
    // reports that as false.
    X11LauncherKeyTap first(executor, display);
    ASSERT_TRUE(first.start([](const input::TakeoverEvent&) { return TakeoverVerdict::pass; },
                            [](const std::string&) {}));
    EXPECT_FALSE(tap.start([](const input::TakeoverEvent&) { return TakeoverVerdict::pass; },
                           [](const std::string&) {}));
}

TEST(X11LauncherKeyTapFieldsTest, TheDesktopsModifiersBecomeTheArbitersFlags) {
    // Shift keeps its meaning and Caps Lock becomes the alpha shift flag; the second argument
    // comes back as the last field.
    EXPECT_EQ(X11LauncherKeyTap::keyFields(X11KeyGrabber::shiftMask | X11KeyGrabber::lockMask,
                                           true),
              (KeyFields{131, KeyFields::shiftFlag | KeyFields::alphaShiftFlag, true}));
    // Mod1 turns into option and Mod4 into control. Together with Control as command, no two of
    // these modifiers share a flag.
    EXPECT_EQ(X11LauncherKeyTap::keyFields(X11KeyGrabber::mod1Mask | X11KeyGrabber::mod4Mask, false)
                  .flags,
              KeyFields::optionFlag | KeyFields::controlFlag);
}

TEST(X11LauncherKeyTapFieldsTest, WithoutAnXServerTheTapCannotStart) {
    base::ManualExecutor executor;
    X11LauncherKeyTap tap(executor, std::string(":9999"));
    EXPECT_FALSE(tap.start([](const input::TakeoverEvent&) { return TakeoverVerdict::pass; },
                           [](const std::string&) {}));
}

} // namespace
} // namespace velmora::live
