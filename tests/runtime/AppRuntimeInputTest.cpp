/*
 * Drives the runtime's input from end to end: recorded gestures, the takeover tap, the shortcut,
 * the hot corner and session events go in, and the launcher's state, the records and the log are
 * checked. `startInput` has to come first, as the supervisor, the takeover and the entries are
 * reached through the running runtime. Events are then played or sent, and the main loop is run or
 * its clock advanced until the effect is visible. Preferences, the screen lock, a conflicting
 * application and the accessibility permission decide together which entries are on. The final
 * test checks that a shutdown leaves no delayed work behind.
 */
#include "runtime/InputTesting.h"

#include "input/GlobalShortcut.h"
#include "live/LogindSessionEvents.h"
#include "live/LogindTesting.h"
#include "live/X11InputTesting.h"
#include "presentation/window/LauncherWindow.h"
#include "presentation/window/LauncherWindowController.h"

#include <gmock/gmock.h>

namespace velmora::runtime::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Event = input::LifecycleEvent;

class AppRuntimeInputTest : public InputHarness {
protected:
    bool windowVisible() const { return runtime->windowController()->window().isVisible(); }
    // Shows the launcher through the show command.
    void show() {
        // Goes through the toggle, so it shows the launcher only when called while the launcher is
        // hidden.
        runtime->rearmInputAndToggle();
        main.runUntilIdle();
        settle();
    }
};

TEST_F(AppRuntimeInputTest, ARecordedPinchShowsTheLauncherAndTheReversePinchHidesIt) {
    records = nullptr; // the standard output's recorder
    ::testing::internal::CaptureStdout();
    // Starts after the capture, because the first records are already printed during the start.
    startInput();
    ASSERT_TRUE(runtime->input().supervisor()->isRunning());

    const std::vector<input::RawGestureEvent> pinch = recordedFrames("four-finger-pinch.events");
    ASSERT_FALSE(pinch.empty());
    play(pinch);
    settle();
    EXPECT_TRUE(runtime->display().state().isVisible());
    EXPECT_TRUE(windowVisible());

    // The same frames with their places reversed turn the pinch into its opposite, which closes
    // what the first one opened.
    play(reversedPlaces(pinch, 10));
    settle();
    EXPECT_TRUE(runtime->display().state().isHidden());
    EXPECT_FALSE(windowVisible());

    const std::string out = ::testing::internal::GetCapturedStdout();
    std::vector<base::Json> records;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // `rfind` with position 0 matches only at the start of the line, so other output is passed
        // over. The prefix with its space is 18 characters long, and the JSON begins right after
        // it.
        if (line.rfind("INPUT-DIAGNOSTICS ", 0) == 0) {
            records.push_back(base::Json::parse(line.substr(18)));
        }
    }
    std::vector<std::string> events;
    for (const base::Json& record : records) {
        events.push_back(record["event"]);
    }
    // The two `sessionEnded` records belong to the two gestures and agree with the
    // `recognizedSessionCount` of 2 below.
    EXPECT_THAT(events, ElementsAre("readinessChanged", "providerStart", "readinessChanged",
                                    "sessionEnded", "sessionEnded"));
    EXPECT_EQ(records.back()["note"], "ended");
    EXPECT_EQ(records.back()["recognizedSessionCount"], 2);
    EXPECT_EQ(records.back()["provider"], "systemEvents");
}

TEST_F(AppRuntimeInputTest, ASleepFromLogindHidesTheLauncherAndStopsInputUntilTheWake) {
    // The test talks over a real bus of its own; on a machine where the daemon does not start, it
    // is skipped and does not fail.
    live::testing::PrivateBus bus;
    if (!bus.isUp()) {
        GTEST_SKIP() << "dbus-daemon did not start";
    }
    live::testing::FakeLogind logind(bus.address(), true);
    // Observes the source while the returned vector owns it. It stays null until the runtime calls
    // the factory, so the check after `startInput` also proves that the factory was used.
    live::LogindSessionEvents* source = nullptr;
    extraSources = [&] {
        std::vector<std::unique_ptr<input::LifecycleEventSource>> sources;
        auto events = std::make_unique<live::LogindSessionEvents>(main, bus.address());
        source = events.get();
        sources.push_back(std::move(events));
        return sources;
    };
    startInput();
    ASSERT_NE(source, nullptr);
    // A sleep signal sent before the subscription is in place would be lost, so the test waits for
    // it, for five seconds at most.
    ASSERT_TRUE(source->waitUntilListening(std::chrono::seconds(5)));
    show();
    ASSERT_TRUE(windowVisible());
    ASSERT_TRUE(takeoverTap->isRunning());

    logind.sleep(true);
    // The signal crosses a real bus and arrives at no fixed moment. One run to idle might come too
    // early, hence the loop with a condition.
    ASSERT_TRUE(live::testing::runUntil(main, [&] { return runtime->display().state().isHidden(); }));
    EXPECT_EQ(runtime->display().lastHideReason(), presentation::DismissReason::suspend);
    EXPECT_FALSE(windowVisible());
    EXPECT_FALSE(runtime->input().supervisor()->isRunning());
    EXPECT_FALSE(takeoverTap->isRunning());
    EXPECT_TRUE(runtime->input().lifecycle()->isAsleep());

    // `false` announces the end of the sleep, after which the supervisor and the tap start again
    // without further help. The launcher itself is not asked for.
    logind.sleep(false);
    ASSERT_TRUE(live::testing::runUntil(
        main, [&] { return runtime->input().supervisor()->isRunning(); }));
    EXPECT_TRUE(takeoverTap->isRunning());
    EXPECT_THAT(records->events(), Contains("lifecycle"));
    EXPECT_THAT(messagesWith("lifecycle"),
                ElementsAre(HasSubstr("note=willSleep"), HasSubstr("note=didWake")));
}

TEST_F(AppRuntimeInputTest, TheLauncherKeyTogglesAndADisabledTapIsRebuiltOnceHalfASecondLater) {
    startInput();
    ASSERT_TRUE(takeoverTap->isRunning());
    // The verdict is returned straight away, while the toggle is left to the main loop. That is
    // why the launcher is still hidden on the next line and visible after the loop has run.
    EXPECT_EQ(takeoverTap->send(input::testing::key(131)), input::TakeoverVerdict::swallow);
    EXPECT_TRUE(runtime->display().state().isHidden()) << "the toggle waits for the verdict";
    main.runUntilIdle();
    settle();
    EXPECT_TRUE(windowVisible());

    // Taken before the tap is disabled, so that the later comparison counts only the starts made
    // by the rebuild.
    const int starts = takeoverTap->startCount;
    takeoverTap->disable("timeout");
    input::TakeoverController& takeover = *runtime->input().takeover();
    // Two requests in a row must share one pending rebuild; if each scheduled its own, the count
    // would end above `starts + 1`.
    takeover.onNeedsRebuild();
    takeover.onNeedsRebuild();
    EXPECT_TRUE(runtime->input().isTakeoverRebuildPending());
    // Stops short of the half second: at 0.4 the tap is still down, and the further 0.1 brings it
    // back.
    main.advance(0.4);
    EXPECT_FALSE(takeoverTap->isRunning());
    main.advance(0.1);
    EXPECT_TRUE(takeoverTap->isRunning());
    EXPECT_EQ(takeoverTap->startCount, starts + 1);
    EXPECT_THAT(messagesWith("takeover tap"),
                Contains("takeover tap disabled by system (timeout); rebuilding"));
}

TEST_F(AppRuntimeInputTest, TheTakeoverDecidesOnTheRuntimesStateAndLogsItsDecisions) {
    startInput();
    const auto began = input::testing::pinchStep(input::DockGestureFields::beganBit, 0.2);
    // The same event is swallowed here and again after `show()`, but on different grounds: first
    // as a pinch while hidden, then because the launcher is shown. The verdicts are equal, so only
    // the logged reasons tell them apart.
    EXPECT_EQ(takeoverTap->send(began), input::TakeoverVerdict::swallow);
    show();
    EXPECT_EQ(takeoverTap->send(began), input::TakeoverVerdict::swallow);
    // With the pinch entry off, the began event passes through, although the tap goes on
    // swallowing the launcher key.
    change([](core::PreferencesDocument& p) { p.entries.pinch = false; });
    EXPECT_EQ(takeoverTap->send(input::testing::key(131)), input::TakeoverVerdict::swallow)
        << "the launcher key keeps the takeover on";
    EXPECT_EQ(takeoverTap->send(began), input::TakeoverVerdict::pass);
    const std::vector<std::string> decisions = messagesWith("takeover ");
    EXPECT_THAT(decisions, Contains(HasSubstr(
                               "takeover swallow reason=pinch while hidden context=normal probeMs=")));
    EXPECT_THAT(decisions, Contains("takeover swallow reason=launcher shown context=-"));
    EXPECT_THAT(decisions, Contains("takeover pass reason=takeover not allowed context=-"));
}

TEST(TakeoverDecisionLineTest, ProbeTimeInMillisecondsWithOneDecimal) {
    // 0.01234 seconds are 12.34 milliseconds, printed as 12.3.
    EXPECT_EQ(InputWiring::takeoverDecisionLine({input::TakeoverVerdict::pass, "system context",
                                                 input::SystemExposeContext::missionControl,
                                                 0.01234}),
              "takeover pass reason=system context context=missionControl probeMs=12.3");
    // Without a context the line shows a dash, and without a probe time the `probeMs` part is left
    // out altogether.
    EXPECT_EQ(InputWiring::takeoverDecisionLine({input::TakeoverVerdict::deliverToApp, "r"}),
              "takeover deliverToApp reason=r context=-");
}

TEST_F(AppRuntimeInputTest, EntriesFollowThePreferencesTheLockTheConflictAndTheTrust) {
    startInput();
    change([](core::PreferencesDocument& p) {
        p.entries.hotkey = true;
        p.entries.hotCorner = true;
        p.hotCorner = core::ScreenCorner::topRight;
    });
    EXPECT_TRUE(runtime->input().hotkeyEntry().isEnabled());
    // The detector exists only while the hot corner is in force, so its presence is how the test
    // reads that entry's state.
    ASSERT_TRUE(runtime->input().hotCornerEntry().detector().has_value());

    raise(Event::screenLocked());
    EXPECT_FALSE(runtime->input().hotkeyEntry().isEnabled());
    EXPECT_FALSE(runtime->input().hotCornerEntry().detector().has_value());
    raise(Event::screenUnlocked());
    EXPECT_TRUE(runtime->input().hotkeyEntry().isEnabled());

    // Another launcher counts as a conflict while it runs. It switches the entries off and makes
    // the takeover unavailable, but the chosen corner stays in the preferences, so quitting it
    // restores everything.
    workspace.launch(412, "org.example.other");
    main.runUntilIdle();
    EXPECT_FALSE(runtime->input().hotkeyEntry().isEnabled());
    EXPECT_EQ(runtime->services()->effectivePreferences().hotCorner, core::ScreenCorner::topRight);
    EXPECT_EQ(runtime->input().takeover()->readiness(),
              input::InputReadiness::unavailable("Other Launcher running"));
    workspace.quit(412);
    main.runUntilIdle();
    EXPECT_TRUE(runtime->input().hotkeyEntry().isEnabled());

    // Only the flag changes and no event is sent; the runtime notices it once a second of the main
    // loop's time has passed.
    accessibility->granted = false;
    main.advance(1.0);
    EXPECT_FALSE(runtime->input().hotkeyEntry().isEnabled());
    EXPECT_FALSE(runtime->input().supervisor()->isRunning());
    accessibility->granted = true;
    main.advance(1.0);
    EXPECT_TRUE(runtime->input().hotkeyEntry().isEnabled());
    // Two lines and no more: the lock and the conflict above also changed the entries but do not
    // log this message.
    EXPECT_THAT(messagesWith("; entries re-applied"),
                ElementsAre("accessibility revoked; entries re-applied",
                            "accessibility granted; entries re-applied"));
}

TEST_F(AppRuntimeInputTest, TheShortcutAndTheHotCornerToggleTheLauncher) {
    startInput();
    change([](core::PreferencesDocument& p) {
        p.entries.hotkey = true;
        p.entries.hotCorner = true;
        p.hotCorner = core::ScreenCorner::bottomLeft;
    });
    shortcuts.press(std::string(input::GlobalShortcut::toggleLauncher));
    settle();
    EXPECT_TRUE(windowVisible());

    // The position is set first because `move` carries only a time. The origin is the bottom left
    // corner chosen above.
    windowServer.mouse = {0, 0};
    pointer.move(main.now());
    settle();
    EXPECT_FALSE(windowVisible());
    EXPECT_THAT(messagesWith("hot corner"), ElementsAre("hot corner"));
    EXPECT_THAT(messagesWith("custom shortcut"), ElementsAre("custom shortcut"));
}

TEST_F(AppRuntimeInputTest, SamplesOfAnEndedSessionAreRecordedOnce) {
    startInput();
    // Drops the records of the start, leaving just those that the gesture causes. However many
    // frames it has, it ends in a single `sessionEnded`.
    records->entries.clear();
    play(recordedFrames("four-finger-pinch.events"));
    EXPECT_THAT(records->events(), ElementsAre("readinessChanged", "sessionEnded"));
    EXPECT_EQ(records->entries.back().note, "ended");
    EXPECT_THAT(messagesWith("sessionEnded"),
                ElementsAre("sessionEnded readiness=verified(deviceID:1234) permission="
                            "accessibilityOrListenAccess=granted (preflight; no request) "
                            "takeover=observing note=ended"));
}

TEST_F(AppRuntimeInputTest, WithTheMultitouchProviderNothingIsObservedAndTheReasonStays) {
    start(); // ordinary preferences first, so that the store has a file to change
    runtime->shutdown();
    // Lets the work left by the shutdown finish while the runtime still exists, before the next
    // line destroys it.
    main.runUntilIdle();
    runtime.reset();
    startInput();
    change([](core::PreferencesDocument& p) { p.preferredInput = core::PreferredInput::multitouch; });
    runtime->shutdown();
    main.runUntilIdle();
    runtime.reset();

    // The preference was stored by the run before, so this third run starts with it already in
    // force.
    startInput();
    EXPECT_EQ(runtime->input().adapter(), nullptr);
    EXPECT_EQ(runtime->input().supervisor()->provider().readiness(),
              input::InputReadiness::unavailable(std::string(InputWiring::multitouchGatedReason)));
    play(recordedFrames("four-finger-pinch.events"));
    EXPECT_TRUE(runtime->display().state().isHidden());
    EXPECT_EQ(records->entries.back().provider, "NullGestureInputProvider");
    EXPECT_EQ(records->entries.back().tapStatus, "notApplicable (provider has no tap)");
}

TEST_F(AppRuntimeInputTest, ShutdownStopsTheEntriesAndRecordsHowSamplingEnded) {
    startInput();
    change([](core::PreferencesDocument& p) { p.entries.hotkey = true; });
    // Set before the shutdown, because the closing record takes its note from it.
    runtime->terminationSignalName = "TERM";
    runtime->shutdown();
    main.runUntilIdle();
    EXPECT_EQ(records->entries.back().event, "providerStop");
    EXPECT_EQ(records->entries.back().note, "signal TERM; samplingEnd recorded");
    EXPECT_TRUE(records->entries.back().samplingEnd.has_value());
    EXPECT_FALSE(takeoverTap->isRunning());
    EXPECT_TRUE(shortcuts.enabled.empty());

    // Puts the shortcut back among the enabled ones, so that the launcher staying hidden does not
    // rest merely on the set being empty.
    shortcuts.enabled.insert(std::string(input::GlobalShortcut::toggleLauncher));
    shortcuts.press(std::string(input::GlobalShortcut::toggleLauncher));
    // Longer than the half second of a tap rebuild and the second of a permission check, so
    // leftovers of either would have come due.
    main.advance(2.0);
    EXPECT_TRUE(runtime->display().state().isHidden());
    EXPECT_EQ(main.pendingCount(), 0u) << "no delayed work of input outlives the run";
}

} // namespace
} // namespace velmora::runtime::testing
