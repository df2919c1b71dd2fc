/*
 * Runs an InputLifecycleController against a real supervisor, display, conflict monitor and
 * takeover controller, with fakes at the outer edges: the input provider, the workspace, the event
 * tap and the clock. A test passes lifecycle events to handle() and then looks at the display, the
 * supervisor's running state, the takeover's readiness and the lines recorded through callbacks.
 * Delayed work waits on a manual executor, so time passes for it when a test calls advance(). The
 * last tests use neither fixture nor controller: they check how events print and compare, and how
 * a LifecycleMonitor starts its sources.
 */
#include "input/lifecycle/InputLifecycleController.h"
#include "input/lifecycle/LifecycleMonitor.h"
#include "base/ManualExecutor.h"
#include "input/EntryTesting.h"
#include "input/TakeoverTesting.h"

#include <gtest/gtest.h>

namespace velmora::input {
namespace {

using presentation::DismissReason;
using Event = InputLifecycleController::Event;

// A provider that counts its starts and stops.
class CountingProvider final : public GestureInputProvider {
public:
    std::string_view providerName() const override { return "counting"; }
    InputReadiness readiness() const override { return InputReadiness::observing(); }
    int permissionRequestCount() const override { return 0; }
    void start(SampleHandler) override { ++starts; }
    void stop() override { ++stops; }
    int starts = 0;
    int stops = 0;
};

class InputLifecycleControllerTest : public ::testing::Test {
protected:
    // The callbacks are connected before applyCurrentPreferences(), because that call already
    // consults them. A test therefore begins with the launcher's entries applied and trust
    // granted.
    InputLifecycleControllerTest() {
        preferences.entries = {true, true, false, false};
        display.onDismissRequested.add([this](DismissReason r) { dismissals.push_back(r); });
        // The lambdas read the fixture's fields when they are called, not when they are set. A
        // test can change `trusted` or `preferences` later, then call applyCurrentPreferences() to
        // make the change count.
        controller.preferences = [this] { return preferences; };
        controller.takeover = &takeover;
        controller.takeoverWanted = [this] {
            return preferences.entries.pinch || preferences.entries.launchpadKey;
        };
        controller.accessibilityTrusted = [this] { return trusted; };
        controller.onEvent = [this](const Event& e) { events.push_back(e); };
        takeover.onEvent = [this](const std::string& line) { takeoverLines.push_back(line); };
        controller.applyCurrentPreferences();
    }

    // Shows the launcher at once.
    void show() {
        display.toggle();
        display.tick(1.0);
        // A failed ASSERT returns from this helper, not from the test that called it.
        ASSERT_TRUE(display.state().isVisible());
    }
    bool hidden() const {
        return display.state().isHidden();
    }

    // Members are built in the order they are declared and destroyed in reverse. The controller
    // stands below the supervisor, display, conflict monitor, takeover and executor because it is
    // given them, so they exist before it and go after it.
    base::ManualExecutor executor;
    core::PreferencesDocument preferences;
    bool trusted = true;
    std::shared_ptr<CountingProvider> provider = std::make_shared<CountingProvider>();
    InputSupervisor supervisor{provider, nullptr};
    presentation::DisplayCoordinator display{[] { return false; }, true};
    testing::FakeWorkspace workspace;
    LauncherConflictMonitor conflict{workspace, ConflictingLauncher{"org.example.other", "Other"}};
    // The script is shared between the test and the taps. The factory below makes a new tap on
    // each call over this same script, so its counts and handlers carry over when a tap is removed
    // and another installed.
    std::shared_ptr<testing::TakeoverTapScript> tap = std::make_shared<testing::TakeoverTapScript>();
    TakeoverController takeover{
        std::make_unique<TakeoverArbiter>([] { return TakeoverState{}; },
                                          std::make_shared<testing::FixedExposeProbe>(), executor),
        [this] { return std::make_unique<testing::ScriptedTakeoverTap>(tap); },
        [this] { return trusted; }};
    InputLifecycleController controller{supervisor, display, conflict, executor};
    std::vector<DismissReason> dismissals;
    std::vector<Event> events;
    std::vector<std::string> takeoverLines;
};

TEST_F(InputLifecycleControllerTest, LockingHidesStopsInputAndUnlockingBringsItBack) {
    // The launcher is shown first so that hiding it is a visible effect of the lock. The two
    // assertions after it make sure that input and tap were on, or their later absence would prove
    // nothing.
    show();
    ASSERT_TRUE(supervisor.isRunning());
    ASSERT_TRUE(takeover.isTapInstalled());
    controller.handle(Event::screenLocked());
    EXPECT_TRUE(hidden());
    EXPECT_EQ(display.lastHideReason(), DismissReason::suspend);
    EXPECT_FALSE(supervisor.isRunning());
    EXPECT_EQ(takeoverLines.back(), "takeover tap removed (screen locked)");

    controller.handle(Event::screenUnlocked());
    EXPECT_TRUE(supervisor.isRunning());
    EXPECT_TRUE(takeover.isTapInstalled());
    // Both events are reported in the order they were handled. The preferences applied in the
    // constructor add no entry.
    EXPECT_EQ(events, (std::vector<Event>{Event::screenLocked(), Event::screenUnlocked()}));
}

TEST_F(InputLifecycleControllerTest, TheObstaclesAreIndependent) {
    int wakes = 0;
    controller.onDidWake = [&] { ++wakes; };
    // Sleep and lock each hold input back. Unlocking clears the lock alone, so input stays stopped
    // with "asleep" as the reason, and didWake then clears the last obstacle. The wake callback
    // runs for didWake, not for unlocking, which is why the count is still 0 in between.
    controller.handle(Event::willSleep());
    controller.handle(Event::screenLocked());
    controller.handle(Event::screenUnlocked());
    EXPECT_FALSE(supervisor.isRunning());
    EXPECT_EQ(takeover.readiness(), InputReadiness::unavailable("asleep"));
    EXPECT_EQ(wakes, 0);
    controller.handle(Event::didWake());
    EXPECT_TRUE(supervisor.isRunning());
    EXPECT_EQ(wakes, 1);
}

TEST_F(InputLifecycleControllerTest, AConflictStopsInputButLeavesTheLauncherShown) {
    show();
    // The workspace must really contain the other launcher, and the monitor must have started,
    // because the event is handed to the controller by the test itself. The name in "Other
    // running" is the one given to the conflict monitor in the fixture.
    workspace.launch(412, "org.example.other");
    conflict.start();
    controller.handle(Event::conflictBegan({412}));
    EXPECT_FALSE(hidden());
    EXPECT_FALSE(supervisor.isRunning());
    EXPECT_EQ(takeover.readiness(), InputReadiness::unavailable("Other running"));
    // Applying preferences during a conflict must not start input again by a side door.
    controller.applyCurrentPreferences();
    EXPECT_FALSE(supervisor.isRunning());

    workspace.quit(412);
    controller.handle(Event::conflictResolved());
    EXPECT_TRUE(supervisor.isRunning());
}

TEST_F(InputLifecycleControllerTest, ALostScreenRestartsASecondLaterUnlessAnotherEventCame) {
    show();
    controller.handle(Event::presentedScreenLost());
    EXPECT_EQ(display.lastHideReason(), DismissReason::screenLost);
    EXPECT_FALSE(supervisor.isRunning());
    // The restart is due one second after the loss, and advancing exactly 1.0 already reaches it.
    executor.advance(1.0);
    EXPECT_TRUE(supervisor.isRunning());

    controller.handle(Event::presentedScreenLost());
    // Sleep arrives 0.5 seconds after the loss. Advancing by 1.0 more brings the time to 1.5, past
    // the moment when the restart was due, and input is still stopped.
    executor.advance(0.5);
    controller.handle(Event::willSleep());
    executor.advance(1.0);
    EXPECT_FALSE(supervisor.isRunning());
}

TEST_F(InputLifecycleControllerTest, ResignationOnlyHidesWhenAskedAndCountsNothing) {
    show();
    controller.shouldDismissOnResignActive = [] { return false; };
    // The generation is read before the first resignation and compared after both. It stays the
    // same whether the resignation dismisses the launcher or not.
    const auto generation = controller.restartGeneration();
    controller.handle(Event::resignedActive());
    EXPECT_FALSE(hidden());
    EXPECT_EQ(controller.restartGeneration(), generation);
    EXPECT_TRUE(dismissals.empty());

    controller.shouldDismissOnResignActive = [] { return true; };
    controller.handle(Event::resignedActive());
    EXPECT_EQ(dismissals, (std::vector<DismissReason>{DismissReason::background}));
    EXPECT_EQ(controller.restartGeneration(), generation);
}

TEST_F(InputLifecycleControllerTest, WithoutTrustInputStopsAndTheTakeoverNeedsPermission) {
    trusted = false;
    // Setting `trusted` alone tells nobody. The controller asks again when preferences are
    // applied.
    controller.applyCurrentPreferences();
    EXPECT_FALSE(supervisor.isRunning());
    EXPECT_EQ(takeover.readiness(), InputReadiness::permissionRequired());
    EXPECT_EQ(takeoverLines.back(), "takeover tap removed (accessibility not granted)");
}

TEST_F(InputLifecycleControllerTest, APendingRestartCanBeDropped) {
    controller.handle(Event::presentedScreenLost());
    controller.cancelPendingRestart();
    // Two seconds is well past the one-second delay, so a restart that was still queued would have
    // run.
    executor.advance(2.0);
    EXPECT_FALSE(supervisor.isRunning());
}

TEST(LifecycleEventTest, PrintedFormIsTheCaseNameWithTheClaimants) {
    EXPECT_EQ(LifecycleEvent::willSleep().printed(), "willSleep");
    EXPECT_EQ(LifecycleEvent::conflictBegan({412, 977}).printed(),
              "conflictBegan(claimants: [412, 977])");
    // Equality covers the claimants too, not just the kind of event.
    EXPECT_NE(LifecycleEvent::conflictBegan({1}), LifecycleEvent::conflictBegan({2}));
}

// Counts into an integer owned by the test, because the monitor takes ownership of the sources and
// the test keeps no pointer to them. The integer must outlive the monitor.
class CountingSource final : public LifecycleEventSource {
public:
    explicit CountingSource(int& starts) : starts_(starts) {}
    void start(Handler handler) override {
        ++starts_;
        handler_ = std::move(handler);
    }
    void stop() override { handler_ = {}; }

private:
    int& starts_;
    Handler handler_;
};

TEST(LifecycleMonitorTest, StartingTwiceRegistersEachSourceOnce) {
    int starts = 0;
    std::vector<std::unique_ptr<LifecycleEventSource>> sources;
    sources.push_back(std::make_unique<CountingSource>(starts));
    sources.push_back(std::make_unique<CountingSource>(starts));
    LifecycleMonitor monitor(std::move(sources), [](const LifecycleEvent&) {});
    monitor.start();
    monitor.start();
    // Two sources started once each give 2. If the second start() had registered them again, the
    // count would be 4.
    EXPECT_EQ(starts, 2);
    monitor.stop();
    EXPECT_FALSE(monitor.isObserving());
    monitor.start();
    // After stop() a start counts again, so the two sources bring 2 up to 4.
    EXPECT_EQ(starts, 4);
}

} // namespace
} // namespace velmora::input
