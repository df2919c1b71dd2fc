/*
 * Feeds gesture samples, toggles, dismissals and clock ticks to a display coordinator and checks
 * its state and the callbacks it sends. A gesture puts it in a tracking state where progress
 * follows the fingers; the release picks a target and a spring carries progress there. The spring
 * moves only when tick() is called, so each test decides how much time passes. The fixture logs
 * callbacks in two lists, one for progress values and one for the order of all events. Samples
 * carry a session id, and changing the fixture's id is how a test plays a second gesture.
 */
#include "presentation/display/DisplayCoordinator.h"

#include "base/ManualExecutor.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace velmora::presentation {
namespace {

using input::GesturePhase;
using input::GestureSample;
using input::PinchDirection;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct Report {
    double progress = 0;
    bool presented = false;
};

// A coordinator whose callbacks are logged, driven by display frames on a fake clock.
class DisplayCoordinatorTest : public ::testing::Test {
protected:
    // The callbacks are installed in the body, when the logs they write to have already been
    // built.
    DisplayCoordinatorTest() { observe(coordinator); }

    // Tests also call this for coordinators of their own. Those write to the same two logs, so
    // such a test leaves the fixture's coordinator idle or expects both.
    void observe(DisplayCoordinator& observed) {
        observed.onPresentationChanged.add([this](double progress, bool presented) {
            reports.push_back({progress, presented});
            events.push_back(presented ? "presented" : "hidden");
        });
        observed.onSettlingChanged.add(
            [this](bool settling) { events.push_back(settling ? "settling+" : "settling-"); });
        observed.onDismissRequested.add([this](DismissReason reason) {
            events.push_back("dismiss " + std::string(toString(reason)));
        });
    }

    GestureSample sample(GesturePhase phase, double timestamp, double delta, double velocity = 0,
                         PinchDirection direction = PinchDirection::inward) const {
        // Uses the fixture's current session id, so a test that assigns a new one makes all later
        // samples belong to another gesture.
        return GestureSample{session, timestamp, delta, velocity, direction, phase};
    }

    // One display frame of `seconds` on the fake clock.
    void frame(double seconds = 1.0 / 60) {
        const double before = clock.now();
        clock.advance(seconds);
        // Ticks by the difference between two readings of the clock, so the coordinator gets the
        // time the clock really moved.
        coordinator.tick(clock.now() - before);
    }

    // Frames until the settle ends; answers how many it took.
    int settle() {
        int frames = 0;
        // The cap of 600 frames, ten seconds at the default length, turns a spring that never
        // arrives into a failed check instead of a hang.
        while (coordinator.state().settling() && frames < 600) {
            frame();
            ++frames;
        }
        return frames;
    }

    void showFully() {
        coordinator.toggle();
        // One tick is long enough to arrive, so no frames need counting here.
        coordinator.tick(0.6);
        ASSERT_TRUE(coordinator.state().isVisible());
        // Drops what the preparation logged, so counts and first events in the test start from the
        // visible state.
        reports.clear();
        events.clear();
    }

    int count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    base::ManualExecutor clock{100.0};
    base::Uuid session = base::Uuid::random();
    DisplayCoordinator coordinator{[] { return false; }, true};
    std::vector<Report> reports;
    std::vector<std::string> events;
};

TEST_F(DisplayCoordinatorTest, PinchSessionTracksTheFingersThenSettlesVisibleFrameByFrame) {
    coordinator.handleBegan(sample(GesturePhase::began, 10.00, 0.0));
    // The fields are the session, whether the display was visible at the start, the progress it
    // started from and the progress now.
    EXPECT_EQ(coordinator.state(), (DisplayState::Tracking{session, false, 0.0, 0.0}));

    // Deltas are measured from the start of the session, not from the previous sample.
    for (const auto& [time, delta] : {std::pair{10.02, 0.3}, {10.04, 0.6}, {10.06, 0.7}}) {
        coordinator.handleChanged(sample(GesturePhase::changed, time, delta));
        EXPECT_DOUBLE_EQ(coordinator.state().progress(), delta);
    }
    // The sample claims a speed of 0, but the tracked points win: 0.7 over 0.06 seconds, about
    // 11.67 per second.
    coordinator.handleEnded(sample(GesturePhase::ended, 10.06, 0.7, 0.0));
    const auto* settling = coordinator.state().settling();
    ASSERT_NE(settling, nullptr);
    EXPECT_TRUE(settling->targetVisible);
    EXPECT_DOUBLE_EQ(settling->progress, 0.7);
    EXPECT_NEAR(settling->velocity, 0.7 / 0.06, 1e-9); // the slope of the kept samples

    const auto reportsBeforeSettle = reports.size();
    double previous = settling->progress;
    int frames = 0;
    do {
        frame();
        ++frames;
        EXPECT_EQ(reports.size(), reportsBeforeSettle + frames); // one report per frame
        // Progress must rise on each frame, so a spring that swings past the target and comes back
        // would fail here.
        EXPECT_GT(coordinator.state().progress(), previous);
        previous = coordinator.state().progress();
        ASSERT_LT(frames, 60);
    } while (coordinator.state().settling());
    EXPECT_TRUE(coordinator.state().isVisible());
    EXPECT_EQ(coordinator.lastHideReason(), std::nullopt);
    EXPECT_EQ(count("settling+"), 1);
    EXPECT_EQ(count("settling-"), 1);
    // One report for the start and three for the moves come before the settle is announced. The
    // progress report for the settle itself follows the announcement.
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 5),
              (std::vector<std::string>{"presented", "presented", "presented", "presented",
                                        "settling+"}));
    // The end of the settle is announced before the final state is reported, so the last event is
    // "presented" and not "settling-".
    EXPECT_EQ(events.back(), "presented");
    EXPECT_DOUBLE_EQ(reports.back().progress, 1.0);
}

TEST_F(DisplayCoordinatorTest, CancelledSessionReturnsToWhereItBegan) {
    showFully();
    coordinator.handleBegan(sample(GesturePhase::began, 20.0, 0.0, 0, PinchDirection::outward));
    coordinator.handleChanged(
        sample(GesturePhase::changed, 20.05, -0.4, 0, PinchDirection::outward));
    // An outward pinch from fully visible counts down from 1: 1 - 0.4 = 0.6.
    EXPECT_DOUBLE_EQ(coordinator.state().progress(), 0.6);
    coordinator.handleCancelled(sample(GesturePhase::cancelled, 20.06, -0.4, -5.0));
    // Cancelling drops the sample's speed of -5 and goes back to visible, where the session began.
    // An ordinary release at that speed would not be treated this way.
    EXPECT_EQ(coordinator.state(), (DisplayState::Settling{true, 0.6, 0.0}));

    // The cancelled session no longer moves anything.
    coordinator.handleChanged(sample(GesturePhase::changed, 20.07, -0.5));
    EXPECT_EQ(coordinator.state(), (DisplayState::Settling{true, 0.6, 0.0}));
    settle();
    EXPECT_TRUE(coordinator.state().isVisible());
    EXPECT_EQ(count("hidden"), 0);
}

TEST_F(DisplayCoordinatorTest, ToggleWhileSettlingTurnsTheSpringRound) {
    coordinator.toggle();
    EXPECT_EQ(coordinator.state(), (DisplayState::Settling{true, 0.0, 0.0}));
    for (int i = 0; i < 5; ++i) {
        frame();
    }
    const double midway = coordinator.state().progress();
    // These bounds make sure that the next toggle meets a spring well under way and not one that
    // has hardly moved or almost arrived.
    ASSERT_GT(midway, 0.2);
    ASSERT_LT(midway, 0.8);

    coordinator.toggle();
    // The turn keeps the progress, so nothing jumps on the screen, but it starts again from rest
    // and drops the speed toward the old target.
    EXPECT_EQ(coordinator.state(), (DisplayState::Settling{false, midway, 0.0}));
    settle();
    EXPECT_TRUE(coordinator.state().isHidden());
    EXPECT_EQ(coordinator.lastHideReason(), std::nullopt);
    // Turning round is settling to settling: no settling report in between.
    EXPECT_EQ(events.front(), "settling+");
    EXPECT_EQ(count("settling+"), 1);
    EXPECT_EQ(count("settling-"), 1);
    EXPECT_EQ(events.back(), "hidden");
    EXPECT_EQ(count("hidden"), 1);
}

TEST_F(DisplayCoordinatorTest, OrdinaryDismissalReportsItsReasonOnArrival) {
    showFully();
    coordinator.dismiss(DismissReason::escape);
    EXPECT_EQ(events.front(), "dismiss escape"); // told before anything else
    EXPECT_EQ(coordinator.state(), (DisplayState::Settling{false, 1.0, 0.0}));
    frame();
    // The reason is held back while the display is still on its way; it is published together with
    // the hidden state.
    EXPECT_EQ(coordinator.lastHideReason(), std::nullopt);
    settle();
    EXPECT_TRUE(coordinator.state().isHidden());
    EXPECT_EQ(coordinator.lastHideReason(), DismissReason::escape);
}

TEST_F(DisplayCoordinatorTest, ToggleDuringADismissalForgetsItsReason) {
    showFully();
    coordinator.dismiss(DismissReason::background);
    frame();
    // This drops the pending reason. Otherwise the later hide, which comes from a plain toggle,
    // would be reported as a background dismissal.
    coordinator.toggle(); // back toward visible
    settle();
    ASSERT_TRUE(coordinator.state().isVisible());
    coordinator.toggle();
    settle();
    EXPECT_TRUE(coordinator.state().isHidden());
    EXPECT_EQ(coordinator.lastHideReason(), std::nullopt);
}

TEST_F(DisplayCoordinatorTest, SuspendAndScreenLossHideAtOnce) {
    for (const DismissReason reason : {DismissReason::suspend, DismissReason::screenLost}) {
        // The second pass relies on the first having ended hidden, so this toggle starts a new
        // settle toward visible each time.
        coordinator.toggle();
        frame();
        events.clear();
        coordinator.dismiss(reason);
        EXPECT_TRUE(coordinator.state().isHidden());
        EXPECT_EQ(coordinator.lastHideReason(), reason);
        // The request is told first, then the running settle ends, then the hidden state is
        // reported. No spring is started for these two reasons.
        EXPECT_EQ(events, (std::vector<std::string>{"dismiss " + std::string(toString(reason)),
                                                    "settling-", "hidden"}));
    }
}

TEST_F(DisplayCoordinatorTest, DismissWhileHiddenIsToldAndDisarmsAnOutwardSession) {
    // While hidden, an outward pinch is only remembered; it starts on a later positive delta. The
    // dismissal in between has to forget it.
    coordinator.handleBegan(sample(GesturePhase::began, 1.0, 0.0, 0, PinchDirection::outward));
    coordinator.dismiss(DismissReason::background);
    EXPECT_EQ(events, (std::vector<std::string>{"dismiss background"}));
    // Without the dismissal this delta of 0.2 would start tracking. The reason stays empty because
    // nothing was on screen to hide.
    coordinator.handleChanged(sample(GesturePhase::changed, 1.1, 0.2, 0, PinchDirection::outward));
    EXPECT_TRUE(coordinator.state().isHidden());
    EXPECT_EQ(coordinator.lastHideReason(), std::nullopt);
}

TEST_F(DisplayCoordinatorTest, OutwardPinchWhileHiddenStartsOnlyWithAPositiveDelta) {
    coordinator.handleBegan(sample(GesturePhase::began, 1.0, 0.0, 0, PinchDirection::outward));
    EXPECT_TRUE(coordinator.state().isHidden());
    EXPECT_TRUE(reports.empty());
    // Zero counts as not positive, and NaN fails the test as well. None of the three uses up the
    // session, since the valid delta after them still starts it.
    for (const double delta : {-0.1, 0.0, kNaN}) {
        coordinator.handleChanged(sample(GesturePhase::changed, 1.1, delta));
        EXPECT_TRUE(coordinator.state().isHidden()) << delta;
    }
    // The changed samples here carry the default inward direction, so it is the direction given at
    // the start of the session that counts.
    coordinator.handleChanged(sample(GesturePhase::changed, 1.2, 0.2));
    EXPECT_EQ(coordinator.state(), (DisplayState::Tracking{session, false, 0.0, 0.2}));
}

TEST_F(DisplayCoordinatorTest, GestureCatchesASettleInFlightFromItsProgress) {
    // A cancelled gesture leaves a settle back to hidden at 0.2 for the next session to catch.
    coordinator.handleBegan(sample(GesturePhase::began, 1.0, 0.0));
    coordinator.handleChanged(sample(GesturePhase::changed, 1.05, 0.2));
    coordinator.handleCancelled(sample(GesturePhase::cancelled, 1.06, 0.2));
    ASSERT_EQ(coordinator.state(), (DisplayState::Settling{false, 0.2, 0.0}));

    // A new id is needed because the cancelled session is finished and its samples are ignored.
    session = base::Uuid::random();
    coordinator.handleBegan(sample(GesturePhase::began, 2.0, 0.0));
    // The new session takes the spring's 0.2 as its base, so deltas add to it: 0.1 gives 0.3 and
    // 0.3 gives 0.5. Starting from 0 would make the display jump.
    EXPECT_EQ(coordinator.state(), (DisplayState::Tracking{session, false, 0.2, 0.2}));
    coordinator.handleChanged(sample(GesturePhase::changed, 2.02, 0.1));
    EXPECT_DOUBLE_EQ(coordinator.state().progress(), 0.2 + 0.1);
    coordinator.handleChanged(sample(GesturePhase::changed, 2.04, 0.3));
    EXPECT_DOUBLE_EQ(coordinator.state().progress(), 0.2 + 0.3);
    // Catching the spring ends the settle, and that must be told once although the display did not
    // arrive anywhere.
    EXPECT_EQ(count("settling-"), 1);
}

TEST_F(DisplayCoordinatorTest, TrackingIgnoresStrayAndStaleSamples) {
    coordinator.handleBegan(sample(GesturePhase::began, 5.0, 0.0));
    coordinator.handleChanged(sample(GesturePhase::changed, 5.1, 0.3));
    // A copy taken before the stray samples, so one comparison at the end shows that none of them
    // left a trace.
    const DisplayState tracked = coordinator.state();

    const base::Uuid own = session;
    // Plays a second gesture while the first is tracked. It may neither take over nor end the
    // first one.
    session = base::Uuid::random();
    coordinator.handleBegan(sample(GesturePhase::began, 5.2, 0.0));      // another session
    coordinator.handleChanged(sample(GesturePhase::changed, 5.2, 0.9));  // not the tracked one
    coordinator.handleEnded(sample(GesturePhase::ended, 5.2, 0.9, 3.0)); // not the tracked one
    session = own;
    // Back on the tracked session, so these three are refused for their values alone: a time in
    // the past, an unusable delta and an unusable time.
    coordinator.handleChanged(sample(GesturePhase::changed, 5.099, 0.5)); // 1 ms older
    coordinator.handleChanged(sample(GesturePhase::changed, 5.2, kNaN));
    coordinator.handleChanged(sample(GesturePhase::changed, kInfinity, 0.5));
    EXPECT_EQ(coordinator.state(), tracked);

    coordinator.handleChanged(sample(GesturePhase::changed, 5.1, 1.4)); // same time: accepted
    EXPECT_DOUBLE_EQ(coordinator.state().progress(), 1.4);              // and not clamped
}

TEST_F(DisplayCoordinatorTest, NonFiniteBeganIsIgnored) {
    // The time and the delta are checked separately: the first sample has a bad time, the second a
    // bad delta.
    coordinator.handleBegan(sample(GesturePhase::began, kNaN, 0.0));
    coordinator.handleBegan(sample(GesturePhase::began, 1.0, kInfinity));
    EXPECT_TRUE(coordinator.state().isHidden());
    EXPECT_TRUE(reports.empty());
}

// One release: a session that began at `beganDelta` and, when `changedTime` is set, moved to
// `changedDelta` at that time, then ended with the recogniser's `velocity`.
struct ReleaseCase {
    const char* name;
    double changedTime; // NaN: no changed sample
    double changedDelta;
    double velocity;
    // The state expected right after the release, before any tick has moved the spring.
    DisplayState::Settling expected;
};

TEST_F(DisplayCoordinatorTest, ReleaseChoosesItsTargetFromPositionAndSpeed) {
    // The target is where the display would be 0.15 seconds later: 0.45 + 0.4 * 0.15 = 0.51 shows
    // it, 0.45 - 0.06 = 0.39 hides it. An unusable speed counts as 0. A 20 ms track gives (0.35 -
    // 0.45) / 0.02 = -5, which overrules the sample's 9. At 1.4 the slope would be 19, but speed
    // away from the target is dropped.
    const ReleaseCase cases[] = {
        {"ahead enough", kNaN, 0, 0.4, {true, 0.45, 0.4}},    // 0.45 + 0.06 >= 0.5
        {"falling back", kNaN, 0, -0.4, {false, 0.45, -0.4}}, // 0.45 - 0.06 < 0.5
        {"unknown speed", kNaN, 0, kNaN, {false, 0.45, 0.0}},
        {"infinite speed", kNaN, 0, kInfinity, {false, 0.45, 0.0}},
        {"15 ms track uses the sample's speed", 1.015, 0.55, 0.4, {true, 0.55, 0.4}},
        {"20 ms track uses its slope", 1.020, 0.35, 9.0, {false, 0.35, -5.0}},
        {"overshoot loses its outward speed", 1.050, 1.4, 2.0, {true, 1.4, 0.0}},
    };
    for (const auto& c : cases) {
        // A new coordinator for each case, so that no settle or session is left over from the one
        // before.
        DisplayCoordinator fresh([] { return false; }, true);
        fresh.handleBegan(sample(GesturePhase::began, 1.0, 0.45));
        if (!std::isnan(c.changedTime)) {
            fresh.handleChanged(sample(GesturePhase::changed, c.changedTime, c.changedDelta));
        }
        // The ended sample has a delta of 0, yet the expected progress is the last tracked one: a
        // release does not move the display.
        fresh.handleEnded(sample(GesturePhase::ended, 1.06, 0.0, c.velocity));
        const auto* settling = fresh.state().settling();
        ASSERT_NE(settling, nullptr) << c.name;
        EXPECT_EQ(settling->targetVisible, c.expected.targetVisible) << c.name;
        EXPECT_DOUBLE_EQ(settling->progress, c.expected.progress) << c.name;
        // The speed may come from a division of differences, so it is compared with a tolerance,
        // unlike the progress.
        EXPECT_NEAR(settling->velocity, c.expected.velocity, 1e-9) << c.name;
    }
}

TEST_F(DisplayCoordinatorTest, ReleaseSpeedLooksAtTheLastEightyMilliseconds) {
    // Points at 1.00, 1.05 and then 1.07 or 1.10: the first stays 70 ms back, and is dropped
    // 100 ms back.
    for (const auto& [last, slope] :
         {std::pair{1.07, (0.5 - 0.1) / 0.07}, std::pair{1.10, (0.5 - 0.2) / 0.05}}) {
        DisplayCoordinator fresh([] { return false; }, true);
        fresh.handleBegan(sample(GesturePhase::began, 1.00, 0.1));
        fresh.handleChanged(sample(GesturePhase::changed, 1.05, 0.2));
        fresh.handleChanged(sample(GesturePhase::changed, last, 0.5));
        fresh.handleEnded(sample(GesturePhase::ended, last, 0.5, 0.0));
        ASSERT_NE(fresh.state().settling(), nullptr);
        EXPECT_NEAR(fresh.state().settling()->velocity, slope, 1e-9) << last;
    }
}

TEST_F(DisplayCoordinatorTest, ReleaseAlmostAtTheTargetArrivesWithoutSettling) {
    coordinator.handleBegan(sample(GesturePhase::began, 1.0, 0.999995));
    // The gap of 0.000005 is small enough to count as arrived. The two reports are the start and
    // the arrival, with no settling event between them.
    coordinator.handleEnded(sample(GesturePhase::ended, 1.0, 0.999995, 0.0));
    EXPECT_TRUE(coordinator.state().isVisible());
    EXPECT_EQ(events, (std::vector<std::string>{"presented", "presented"}));
}

TEST_F(DisplayCoordinatorTest, SpringStepsAreFixedWhateverTheFrameRate) {
    DisplayCoordinator slow([] { return false; }, true);
    slow.toggle();
    coordinator.toggle();
    reports.clear();
    // One tick of 0.25 seconds covers the same time as 30 ticks of 1/120, so both springs must
    // take 30 steps and end in equal states, not just close ones.
    slow.tick(0.25);
    for (int i = 0; i < 30; ++i) {
        coordinator.tick(1.0 / 120);
    }
    ASSERT_NE(slow.state().settling(), nullptr); // 30 steps do not reach the target yet
    EXPECT_EQ(slow.state(), coordinator.state());
    EXPECT_EQ(reports.size(), 30u); // one report per tick, not per step
}

TEST_F(DisplayCoordinatorTest, TickCarriesWhatIsShortOfAStep) {
    coordinator.toggle();
    reports.clear();
    // A step is 1/120 of a second, about 8.33 ms, so 4 ms moves nothing and is not reported
    // either. It is kept: without the carry, the 4.5 ms that follow would not make a step.
    coordinator.tick(0.004);
    EXPECT_EQ(coordinator.state(), (DisplayState::Settling{true, 0.0, 0.0}));
    EXPECT_TRUE(reports.empty());
    coordinator.tick(0.0045); // 8.5 ms in all: one step
    EXPECT_EQ(coordinator.state(), (DisplayState::Settling{true, 2.0 / 60, 2.0}));
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(DisplayCoordinatorTest, TickIgnoresBadTimesAndSnapsAfterLongOnes) {
    coordinator.tick(0.1); // not settling: nothing
    EXPECT_TRUE(reports.empty());
    coordinator.toggle();
    reports.clear();
    // None of these may move the spring. Infinity is ignored too, not treated as a very long tick
    // that ends the settle.
    for (const double elapsed : {0.0, -0.1, kNaN, kInfinity}) {
        coordinator.tick(elapsed);
    }
    EXPECT_TRUE(reports.empty());
    // Half a second holds 60 steps, more than the 33 needed; the rest are not required once the
    // target is reached.
    coordinator.tick(0.5); // stepped: the spring arrives after 33 steps
    EXPECT_TRUE(coordinator.state().isVisible());

    coordinator.toggle();
    coordinator.tick(0.6);
    EXPECT_TRUE(coordinator.state().isHidden());
}

TEST_F(DisplayCoordinatorTest, WithoutAnimationToggleAndDismissJump) {
    DisplayCoordinator still([] { return true; }, false);
    // Logs into the fixture's lists. The fixture's own coordinator stays idle here, so the count
    // of settling events below belongs to this one.
    observe(still);
    EXPECT_TRUE(still.reduceMotion());
    still.toggle();
    EXPECT_TRUE(still.state().isVisible());
    still.dismiss(DismissReason::escape);
    EXPECT_TRUE(still.state().isHidden());
    EXPECT_EQ(still.lastHideReason(), DismissReason::escape);
    EXPECT_EQ(count("settling+"), 0);

    // A released gesture still springs.
    still.handleBegan(sample(GesturePhase::began, 1.0, 0.3));
    // Released at 0.3 with no speed, the display is below the halfway mark and springs back toward
    // hidden instead of jumping there.
    still.handleEnded(sample(GesturePhase::ended, 1.0, 0.3, 0.0));
    EXPECT_NE(still.state().settling(), nullptr);
    still.toggle();
    EXPECT_TRUE(still.state().isHidden());
}

TEST_F(DisplayCoordinatorTest, ToggleDuringAGestureHidesAtOnce) {
    coordinator.handleBegan(sample(GesturePhase::began, 1.0, 0.4));
    // The toggle also ends the session, so the later sample of the same gesture cannot bring the
    // display back.
    coordinator.toggle();
    EXPECT_TRUE(coordinator.state().isHidden());
    coordinator.handleChanged(sample(GesturePhase::changed, 1.1, 0.6));
    EXPECT_TRUE(coordinator.state().isHidden());
}

// Several parties observe the coordinator one after another: each one installed later runs
// later, and none replaces another.
TEST_F(DisplayCoordinatorTest, EveryObserverRunsInTheOrderInstalled) {
    std::vector<std::string> order;
    // Each name observes both kinds of event, so the log shows the order within one event and
    // between events.
    for (const char* name : {"window", "runtime", "shell"}) {
        coordinator.onPresentationChanged.add(
            [&order, name](double, bool) { order.push_back(std::string(name) + " progress"); });
        coordinator.onDismissRequested.add(
            [&order, name](DismissReason) { order.push_back(std::string(name) + " dismiss"); });
    }
    // All observers of one event run before the next event is sent, so the names come in complete
    // groups of three.
    coordinator.toggle();
    coordinator.dismiss(DismissReason::escape);
    // Toggle: settling; dismissal: at 0 already, so hidden at once.
    EXPECT_EQ(order,
              (std::vector<std::string>{"window progress", "runtime progress", "shell progress",
                                        "window dismiss", "runtime dismiss", "shell dismiss",
                                        "window progress", "runtime progress", "shell progress"}));
    // The fixture's own observers, installed first, heard each event too.
    EXPECT_EQ(events, (std::vector<std::string>{"settling+", "presented", "dismiss escape",
                                                "settling-", "hidden"}));
}

TEST_F(DisplayCoordinatorTest, DismissalFromAPresentationCallbackKeepsItsReason) {
    bool dismissed = false;
    coordinator.onPresentationChanged.add([&](double, bool) {
        // Runs inside the report of the arrival. The flag limits it to one dismissal.
        if (coordinator.state().isVisible() && !dismissed) {
            dismissed = true;
            // Starts a new settle before the arrival has finished reporting. The code that
            // completes the arrival must not wipe the reason just set.
            coordinator.dismiss(DismissReason::escape);
        }
    });
    coordinator.toggle();
    // The loop runs through both settles: the dismissal leaves the state settling again, so it
    // does not stop at visible.
    settle();
    ASSERT_TRUE(dismissed);
    EXPECT_TRUE(coordinator.state().isHidden());
    EXPECT_EQ(coordinator.lastHideReason(), DismissReason::escape);
}

TEST_F(DisplayCoordinatorTest, ChangeMadeInsideACallbackIsTheLastOneReported) {
    DisplayCoordinator nested([] { return false; }, true);
    // Installed before the logging observers, so it runs first and the display is already hidden
    // when their turn comes.
    nested.onSettlingChanged.add([&](bool settling) {
        if (settling) {
            nested.dismiss(DismissReason::suspend);
        }
    });
    // The order matters: observers added before the one above would have logged the start of the
    // settle.
    observe(nested);
    nested.toggle();
    EXPECT_TRUE(nested.state().isHidden());
    EXPECT_EQ(nested.lastHideReason(), DismissReason::suspend);
    // The later observers never hear of the superseded settle after its end.
    EXPECT_EQ(events, (std::vector<std::string>{"dismiss suspend", "settling-", "hidden"}));
    ASSERT_FALSE(reports.empty());
    EXPECT_FALSE(reports.back().presented);
}

TEST(DismissReasonTest, PrintsItsCaseName) {
    std::vector<std::string> names;
    for (const DismissReason reason : allDismissReasons()) {
        names.emplace_back(toString(reason));
    }
    // Fixes both the spelling and the order of the full list. Other tests build their expected
    // events from the same names.
    EXPECT_EQ(names, (std::vector<std::string>{"escape", "background", "appOpened", "suspend",
                                               "screenLost"}));
}

} // namespace
} // namespace velmora::presentation
