/*
 * Feeds gesture and key events to the arbiter and checks whether each is passed on, swallowed or
 * delivered to the application. A pinch is judged once, at its began event, from the current state
 * and, if that does not settle it, from a timed probe of the system context; later events follow
 * that verdict until ended or cancelled clears it. Swallowed pinches are forwarded through
 * onOwnedPinch, while passed ones suppress the product's own recogniser. Keys are judged one by
 * one.
 */
#include "input/TakeoverArbiter.h"
#include "TakeoverTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velmora::input {
namespace {

using testing::key;
using testing::pinchStep;
using Decision = TakeoverArbiter::Decision;

constexpr std::uint64_t kBegan = DockGestureFields::beganBit;
constexpr std::uint64_t kChanged = 4;
constexpr std::uint64_t kEnded = DockGestureFields::endedBit;
constexpr std::uint64_t kCancelled = DockGestureFields::cancelledBit;

// Time moves when something writes t, so durations and deadlines can be worked out by hand.
class SteppedClock final : public base::UptimeClock {
public:
    double now() const override { return t; }
    double t = 100;
};

// A probe that takes `cost` seconds of the clock and answers `answer`.
class TimedProbe final : public SystemExposeContextProbing {
public:
    explicit TimedProbe(SteppedClock& clock) : clock_(clock) {}
    SystemExposeContext classify(double deadline) override {
        // Recorded before the clock moves, as the deadline was computed from the time before the
        // probe. The step that follows is what the arbiter measures as the probe's duration.
        deadlines.push_back(deadline);
        clock_.t += cost;
        return answer;
    }
    SystemExposeContext answer = SystemExposeContext::normal;
    double cost = 0.004;
    std::vector<double> deadlines = {};

private:
    SteppedClock& clock_;
};

class TakeoverArbiterTest : public ::testing::Test {
protected:
    TakeoverArbiterTest() {
        // The pinch and the launcher key are both switched on, so a test that changes nothing gets
        // a swallow for either.
        state.entries = {true, true, false, false};
        arbiter.onDecision = [this](const Decision& d) { decisions.push_back(d); };
        arbiter.onSuppressOwnGesture = [this] { ++suppressions; };
        arbiter.onLaunchpadKey = [this] { ++toggles; };
        arbiter.onOwnedPinch = [this](const std::optional<DockGestureFields>& f) {
            owned.push_back(f);
        };
    }

    SteppedClock clock;
    std::shared_ptr<TimedProbe> probe = std::make_shared<TimedProbe>(clock);
    TakeoverState state;
    // The state is read through a callback, so a test can change it between two events without
    // building a new arbiter. The clock and probe are declared earlier because both are needed
    // here.
    TakeoverArbiter arbiter{[this] { return state; }, probe, clock};
    std::vector<Decision> decisions;
    std::vector<std::optional<DockGestureFields>> owned;
    int suppressions = 0;
    int toggles = 0;
};

TEST_F(TakeoverArbiterTest, PinchBeganDecisionTable) {
    struct Case {
        const char* name;
        double progress;
        std::int64_t sign;
        double presentation;
        bool pinchEntry;
        bool locked;
        bool conflict;
        SystemExposeContext context;
        TakeoverVerdict verdict;
        std::string reason;
        bool probed;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto normal = SystemExposeContext::normal;
    // The rows follow the order of the checks. Progress must be finite, which is tested even with
    // the entry off; then the takeover must be allowed; then a shown launcher swallows pinch and
    // spread alike; the probe runs after these, and the direction decides last. A presentation of
    // 0.01 still goes down the hidden path, while 0.5 counts as shown.
    const std::vector<Case> cases = {
        {"infinite before entries", inf, 1, 0, false, false, false, normal,
         TakeoverVerdict::pass, "non-finite progress", false},
        {"nan", nan, 1, 0, true, false, false, normal, TakeoverVerdict::pass,
         "non-finite progress", false},
        {"entry off", 0.3, 1, 0, false, false, false, normal, TakeoverVerdict::pass,
         "takeover not allowed", false},
        {"locked", 0.3, 1, 0, true, true, false, normal, TakeoverVerdict::pass,
         "takeover not allowed", false},
        {"conflict", 0.3, 1, 0, true, false, true, normal, TakeoverVerdict::pass,
         "takeover not allowed", false},
        {"shown", 0.3, 0, 0.5, true, false, false, normal, TakeoverVerdict::swallow,
         "launcher shown", false},
        {"mission control", 0.3, 1, 0, true, false, false, SystemExposeContext::missionControl,
         TakeoverVerdict::pass, "system context", true},
        {"unknown context", 0.3, 1, 0, true, false, false, SystemExposeContext::unknown,
         TakeoverVerdict::pass, "system context", true},
        {"pinch while hidden", 0.3, 1, 0, true, false, false, normal, TakeoverVerdict::swallow,
         "pinch while hidden", true},
        {"zero counts as a pinch", 0.0, 1, 0.01, true, false, false, normal,
         TakeoverVerdict::swallow, "pinch while hidden", true},
        {"spread while hidden", 0.3, 0, 0, true, false, false, normal, TakeoverVerdict::pass,
         "spread while hidden (Show Desktop)", true},
        {"only the lowest sign bit counts", 0.3, 2, 0, true, false, false, normal,
         TakeoverVerdict::pass, "spread while hidden (Show Desktop)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both records are emptied so that the counts below belong to this row alone.
        decisions.clear();
        probe->deadlines.clear();
        state.entries.pinch = c.pinchEntry;
        state.screenLocked = c.locked;
        state.conflictingLauncherRunning = c.conflict;
        state.presentation = c.presentation;
        probe->answer = c.context;
        arbiter.handleGesture(pinchStep(kBegan, c.progress, c.sign));
        ASSERT_EQ(decisions.size(), 1u);
        EXPECT_EQ(decisions[0].verdict, c.verdict);
        EXPECT_EQ(decisions[0].reason, c.reason);
        EXPECT_EQ(arbiter.current(), c.verdict);
        // Without a probe the decision has neither context nor duration, so a reader can tell "not
        // asked" from a normal answer.
        if (c.probed) {
            ASSERT_EQ(probe->deadlines.size(), 1u);
            EXPECT_EQ(decisions[0].context, c.context);
            ASSERT_TRUE(decisions[0].probeDuration.has_value());
            // The clock goes from 100 to 100.004 and on, so the difference is rounded and cannot
            // be compared exactly.
            EXPECT_NEAR(*decisions[0].probeDuration, probe->cost, 1e-9);
        } else {
            EXPECT_TRUE(probe->deadlines.empty());
            EXPECT_EQ(decisions[0].context, std::nullopt);
            EXPECT_EQ(decisions[0].probeDuration, std::nullopt);
        }
        // Ends the gesture, so the verdict of this row is not carried into the next.
        arbiter.handleGesture(pinchStep(kEnded, 0.3));
    }
}

TEST_F(TakeoverArbiterTest, TheProbeDeadlineIsEightyMillisecondsAfterItStarts) {
    arbiter.handleGesture(pinchStep(kBegan, 0.2));
    ASSERT_EQ(probe->deadlines.size(), 1u);
    // The clock reads 100 when the probe starts, and 0.08 seconds are added.
    EXPECT_NEAR(probe->deadlines[0], 100.08, 1e-9);
}

TEST_F(TakeoverArbiterTest, APassedPinchSuppressesTheOwnRecogniserAndItsLaterEventsPass) {
    state.entries.pinch = false;
    EXPECT_EQ(arbiter.handleGesture(pinchStep(kBegan, 0.1)), TakeoverVerdict::pass);
    // Sent with the began event. The count is still 1 after the changed and ended events, so the
    // recogniser is quieted once per gesture.
    EXPECT_EQ(suppressions, 1);
    EXPECT_EQ(arbiter.handleGesture(pinchStep(kChanged, 0.2)), TakeoverVerdict::pass);
    EXPECT_EQ(arbiter.handleGesture(pinchStep(kEnded, 0.3)), TakeoverVerdict::pass);
    EXPECT_EQ(suppressions, 1);
    EXPECT_TRUE(owned.empty());
}

TEST_F(TakeoverArbiterTest, ASwallowedPinchIsOwnedUntilItsEndedEvent) {
    // A shown launcher settles the verdict without the probe, so even progress 0.0 is swallowed.
    state.presentation = 1;
    EXPECT_EQ(arbiter.handleGesture(pinchStep(kBegan, 0.0)), TakeoverVerdict::swallow);
    EXPECT_EQ(arbiter.handleGesture(pinchStep(kChanged, 0.2)), TakeoverVerdict::swallow);
    EXPECT_EQ(arbiter.handleGesture(pinchStep(kEnded, 0.4)), TakeoverVerdict::swallow);
    // All three events are handed over with their fields, the ended one included, since the
    // receiver needs it to close its session.
    ASSERT_EQ(owned.size(), 3u);
    EXPECT_EQ(owned[2]->progress, 0.4);
    EXPECT_EQ(arbiter.current(), std::nullopt);
    EXPECT_EQ(suppressions, 0);
    // A later event of a gesture whose began was not seen passes.
    EXPECT_EQ(arbiter.handleGesture(pinchStep(kChanged, 0.5)), TakeoverVerdict::pass);
    // The verdict was cleared by the ended event, so the stray change is not forwarded either.
    EXPECT_EQ(owned.size(), 3u);
}

TEST_F(TakeoverArbiterTest, ACancelledEventEndsTheGestureToo) {
    arbiter.handleGesture(pinchStep(kBegan, 0.1));
    // Swallowed like the rest of its gesture; the system did not see the began, so it does not see
    // the cancel.
    EXPECT_EQ(arbiter.handleGesture(pinchStep(kCancelled, 0.1)), TakeoverVerdict::swallow);
    EXPECT_EQ(arbiter.current(), std::nullopt);
}

TEST_F(TakeoverArbiterTest, SystemSwipesPassAndSuppressOnlyWhileHidden) {
    // The last argument is the momentum value that the reason repeats. Given as 2 here and 0
    // below, it marks the event as a swipe, which skips the pinch checks and the probe.
    EXPECT_EQ(arbiter.handleGesture(pinchStep(kBegan, 0.1, 1, 2)), TakeoverVerdict::pass);
    ASSERT_EQ(decisions.size(), 1u);
    EXPECT_EQ(decisions[0],
              (Decision{TakeoverVerdict::pass, "system swipe momentum=2", std::nullopt,
                        std::nullopt}));
    EXPECT_EQ(suppressions, 1);
    EXPECT_EQ(arbiter.handleGesture(pinchStep(kChanged, 0.1, 1, 2)), TakeoverVerdict::pass);
    // The changed event adds no decision, because a swipe too is decided at its began.
    EXPECT_EQ(decisions.size(), 1u);

    state.presentation = 0.5;
    // No ended event came for the first swipe; a new began is decided afresh all the same.
    arbiter.handleGesture(pinchStep(kBegan, 0.1, 1, 0));
    ASSERT_EQ(decisions.size(), 2u);
    EXPECT_EQ(decisions[1].reason,
              "system swipe momentum=0 while shown (product keeps its session)");
    // Still the one from the hidden swipe: suppressing now would cut off the session of the
    // launcher on screen.
    EXPECT_EQ(suppressions, 1);
    EXPECT_TRUE(probe->deadlines.empty());
}

TEST_F(TakeoverArbiterTest, LauncherKeyTable) {
    struct Case {
        const char* name;
        KeyFields key;
        bool entry;
        bool locked;
        bool conflict;
        TakeoverVerdict verdict;
        int toggles;
    };
    // Key code 131 counts with no modifier or with Caps Lock, but Command or Option turns it into
    // some other shortcut. Key code 0 needs both flag bits, 0x800000 and 0x020000; with the first
    // alone it passes.
    const std::vector<Case> cases = {
        {"launcher key", key(131), true, false, false, TakeoverVerdict::swallow, 1},
        {"held: repeats swallowed without a toggle", key(131, 0, true), true, false, false,
         TakeoverVerdict::swallow, 0},
        {"with Command", key(131, KeyFields::commandFlag), true, false, false,
         TakeoverVerdict::pass, 0},
        {"with Option", key(131, KeyFields::optionFlag), true, false, false,
         TakeoverVerdict::pass, 0},
        {"with Caps Lock", key(131, KeyFields::alphaShiftFlag), true, false, false,
         TakeoverVerdict::swallow, 1},
        {"fn and Shift on key code 0", key(0, 0x820000), true, false, false,
         TakeoverVerdict::swallow, 1},
        {"fn alone on key code 0", key(0, 0x800000), true, false, false, TakeoverVerdict::pass,
         0},
        {"another key", key(12), true, false, false, TakeoverVerdict::pass, 0},
        {"entry off", key(131), false, false, false, TakeoverVerdict::pass, 0},
        {"locked", key(131), true, true, false, TakeoverVerdict::pass, 0},
        {"conflict", key(131), true, false, true, TakeoverVerdict::pass, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toggles = 0;
        state.entries.launchpadKey = c.entry;
        state.screenLocked = c.locked;
        state.conflictingLauncherRunning = c.conflict;
        EXPECT_EQ(arbiter.handleKey(c.key), c.verdict);
        // Checked apart from the verdict, because a held key is swallowed without toggling;
        // otherwise each repeat would open or close the launcher again.
        EXPECT_EQ(toggles, c.toggles);
    }
}

TEST_F(TakeoverArbiterTest, WhileTheRecorderRecordsEveryKeyGoesToTheApplication) {
    // Recording is checked ahead of the launcher key, so 131 can itself be recorded: it reaches
    // the application and toggles nothing.
    state.recordingShortcut = true;
    EXPECT_EQ(arbiter.handleKey(key(12, KeyFields::commandFlag)), TakeoverVerdict::deliverToApp);
    EXPECT_EQ(arbiter.handleKey(key(131)), TakeoverVerdict::deliverToApp);
    EXPECT_EQ(toggles, 0);
}

} // namespace
} // namespace velmora::input
