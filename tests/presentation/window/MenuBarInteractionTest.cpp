/*
 * Moves a pointer in and out of a menu bar band, reports application activations, and checks when
 * MenuBarInteraction hides its cover, asks the origin to yield, or dismisses. The fixture hands it
 * closures over plain fields, so a test changes a field and the next call or sample reads the new
 * value. Effects come back in two logs, `events` for what was done and `records` for the
 * decisions. Time moves when a test advances the executor, so sampling and held receipts run at
 * exact virtual moments.
 */
#include "presentation/window/MenuBarInteraction.h"

#include "base/ManualExecutor.h"
#include "presentation/window/MenuSampling.h"

#include <gtest/gtest.h>

namespace velmora::presentation {
namespace {

using PID = MenuBarInteraction::PID;

constexpr PID kOwn = 100;
constexpr PID kOrigin = 42;
constexpr PID kOther = 43;

// A desktop for the interaction: a 24-point band over the top of a 1000 × 800 screen, the
// pointer and the frontmost application set by the test, every effect logged, timers on
// virtual time.
class MenuBarInteractionTest : public ::testing::Test {
protected:
    static constexpr base::Rect band = base::Rect::make(0, 776, 1000, 24);
    static constexpr base::Rect screen = base::Rect::make(0, 0, 1000, 800);

    // Without `withSettle` the `spaceSettle` entry stays unset, which turns off the holding of
    // foreign activations.
    MenuBarInteraction::Environment environment(bool withSettle = true) {
        MenuBarInteraction::Environment env;
        env.ownPID = kOwn;
        env.pointer = [this] { return pointer; };
        env.frontPID = [this] { return front; };
        env.originPID = [this] { return origin; };
        env.originValid = [this] { return origin && *origin != kOwn && originRuns; };
        env.popups = [this] { return popups; };
        env.yieldOrigin = [this] {
            events.push_back("yield");
            return yieldAccepted;
        };
        env.setCoverVisible = [this](bool visible) {
            events.push_back(visible ? "cover+" : "cover-");
        };
        env.restoreKeyIfNeeded = [this] { events.push_back("key"); };
        env.dismiss = [this] { events.push_back("dismiss"); };
        env.schedule = [this](std::function<void()> action, double interval) {
            return scheduleRepeating(executor, std::move(action), interval);
        };
        env.recordDecision = [this](const MenuDecisionRecord& record) {
            records.push_back(record);
        };
        if (withSettle) {
            env.spaceSettle = liveSpaceSettle(executor, executor);
        }
        return env;
    }

    void start() { interaction.start(band, screen); }
    // Moves the pointer and lets the next sample see it.
    void movePointer(base::Point to) {
        // Sampling runs on the executor's timers, so the pointer has to be in place before time
        // moves; 0.1 seconds is long enough for a sample to fall due.
        pointer = to;
        executor.advance(0.1);
    }
    // Searches from the newest record back and skips `menu.yield` entries. Empty means that no
    // receipt has been decided yet, which is how the tests recognise an activation that is still
    // held.
    std::string lastDecision() const {
        for (auto it = records.rbegin(); it != records.rend(); ++it) {
            if (it->name == "menu.receipt") {
                return std::get<std::string>(*it->field("decision"));
            }
        }
        return "";
    }

    base::ManualExecutor executor{50};
    base::Point pointer{500, 400};
    std::optional<PID> front = kOwn;
    std::optional<PID> origin = kOrigin;
    bool originRuns = true;
    bool yieldAccepted = true;
    std::vector<MenuBarInteraction::Popup> popups;
    std::vector<std::string> events;
    std::vector<MenuDecisionRecord> records;
    // Has to stay the last member: `environment()` uses `executor` while the fixture is being
    // built, and the closures refer to the fields above, which must outlive the interaction.
    MenuBarInteraction interaction{environment()};
};

TEST_F(MenuBarInteractionTest, BandEdgesCountAndLeavingShowsTheCoverAgain) {
    start();
    movePointer({500, 776}); // the lower edge
    EXPECT_TRUE(interaction.exposingMenu());
    EXPECT_EQ(events, (std::vector<std::string>{"cover-", "yield"}));
    EXPECT_EQ(interaction.expectedActivation(), kOrigin);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], (MenuDecisionRecord{"menu.yield",
                                              {{"decisionFrontPID", std::int64_t{kOwn}},
                                               {"originPID", std::int64_t{kOrigin}},
                                               {"accepted", true}}}));
    // One point below the band is already outside. Leaving brings the cover back before the key
    // state is restored, and drops the expected activation.
    movePointer({500, 775});
    EXPECT_FALSE(interaction.exposingMenu());
    EXPECT_EQ(events, (std::vector<std::string>{"cover-", "yield", "cover+", "key"}));
    EXPECT_EQ(interaction.expectedActivation(), std::nullopt);
}

TEST_F(MenuBarInteractionTest, ForeignApplicationInFrontHidesTheCoverWithoutAYield) {
    front = kOther;
    start();
    movePointer({10, 799});
    EXPECT_EQ(events, std::vector<std::string>{"cover-"});
    EXPECT_TRUE(records.empty()); // nothing was asked of the origin, so nothing to report
    EXPECT_EQ(interaction.expectedActivation(), std::nullopt);
}

TEST_F(MenuBarInteractionTest, WithoutABandTheScreenTopIsNoWayIn) {
    // A band of no height at y 800 has both its edges at the pointer's own y, so a check that
    // counts edges would match; the empty band must be ruled out separately.
    interaction.start(base::Rect::make(0, 800, 1000, 0), screen);
    movePointer({500, 800});
    EXPECT_FALSE(interaction.exposingMenu());
    EXPECT_TRUE(events.empty());
}

TEST_F(MenuBarInteractionTest, YieldedActivationIsConsumedAndExemptsTheResignation) {
    start();
    movePointer({500, 790});
    // This is the activation the yield announced, so it is matched and used up; that is why the
    // same process is treated as foreign further down.
    interaction.activated(kOrigin);
    EXPECT_EQ(lastDecision(), "consumed");
    front = kOrigin;
    EXPECT_FALSE(interaction.shouldDismissOnResign());
    EXPECT_EQ(std::get<bool>(*records.back().field("exempt")), true);
    EXPECT_EQ(std::get<bool>(*records.back().field("receiptConfirmedBefore")), true);

    // A second activation of the origin, past the settle window, is foreign.
    executor.advance(2);
    interaction.activated(kOrigin);
    EXPECT_EQ(lastDecision(), "dismissed");
    EXPECT_EQ(events.back(), "dismiss");
}

// Asking is not a pure query: a confirmation is cleared when it is read, so two calls in a row can
// give different answers. Ask once per resignation.
TEST_F(MenuBarInteractionTest, ResignationIsExemptOnlyForAnExposedYieldedMenu) {
    start();
    EXPECT_TRUE(interaction.shouldDismissOnResign()); // covered: not exempt
    movePointer({500, 790});
    front = kOwn;
    EXPECT_TRUE(interaction.shouldDismissOnResign()); // yielded, nothing confirmed yet
    interaction.activated(kOrigin);
    front = kOwn;
    EXPECT_FALSE(interaction.shouldDismissOnResign()); // confirmed, still ours in front
    EXPECT_TRUE(interaction.shouldDismissOnResign());  // the confirmation was read once
}

TEST_F(MenuBarInteractionTest, OpeningOneOfTheOriginsMenusDismisses) {
    start();
    movePointer({500, 790});
    front = kOrigin;
    // Neither popup is enough: the first lies on the 1000-point-wide screen but has 100 as its
    // second value, the second has 101 but starts at x 3000. The one added below meets both
    // conditions, and that dismisses.
    popups = {{kOrigin, 100, base::Rect::make(10, 600, 200, 170)},
              {kOrigin, 101, base::Rect::make(3000, 600, 200, 170)}}; // another screen
    executor.advance(0.1);
    EXPECT_NE(events.back(), "dismiss");
    popups.push_back({kOrigin, 101, base::Rect::make(10, 600, 200, 170)});
    executor.advance(0.1);
    EXPECT_EQ(events.back(), "dismiss");
}

TEST_F(MenuBarInteractionTest, ActivationEchoingADesktopChangeIsSettledOthersAreHeldThenDismissed) {
    struct Case {
        double activationAt;                 // seconds after start
        std::optional<double> desktopChange; // seconds after the activation
        std::string decision;
        double decidedAfter; // seconds after the activation
    };
    // An activation one second after the start is held for up to 0.15 seconds. A desktop change
    // 0.1 seconds into the hold settles it, one due at 0.2 comes too late, and an activation two
    // seconds after the start is dismissed with no hold.
    const Case cases[] = {
        {1.0, 0.1, "spaceSettled", 0.1},
        {1.0, std::nullopt, "dismissed", 0.15},
        {1.0, 0.2, "dismissed", 0.15},
        {2.0, std::nullopt, "dismissed", 0},
    };
    for (const Case& c : cases) {
        records.clear();
        events.clear();
        start();
        executor.advance(c.activationAt);
        interaction.activated(kOther);
        const double decidedAt = executor.now() + c.decidedAfter;
        std::optional<double> decided;
        // Thirty steps of 0.01 seconds cover twice the longest hold. The decision is looked up
        // before each advance, so an immediate dismissal is caught at step 0; the tolerance of
        // 0.011 below allows for being one step late.
        for (int step = 0; step < 30 && !decided; ++step) {
            if (c.desktopChange && std::abs(step * 0.01 - *c.desktopChange) < 1e-9) {
                interaction.activeSpaceChanged();
            }
            if (!lastDecision().empty()) {
                decided = executor.now();
            } else {
                executor.advance(0.01);
            }
        }
        ASSERT_TRUE(decided) << c.activationAt;
        EXPECT_EQ(lastDecision(), c.decision) << c.activationAt;
        EXPECT_NEAR(*decided, decidedAt, 0.011) << c.activationAt;
        EXPECT_EQ(events.back(), c.decision == "dismissed" ? "dismiss" : "key");
        // The next row starts the same object again on a clock that keeps running, so the settle
        // window has to count from the latest start.
        interaction.stop();
    }
}

TEST_F(MenuBarInteractionTest, ChangeJustBeforeAnEarlyActivationSettlesItAtOnce) {
    start();
    executor.advance(0.5);
    // The rule looks back as well: a change 0.05 seconds earlier is enough, and the decision is
    // made inside `activated`, with no time advanced afterwards.
    interaction.activeSpaceChanged();
    executor.advance(0.05);
    interaction.activated(kOther);
    EXPECT_EQ(lastDecision(), "spaceSettled");
}

TEST_F(MenuBarInteractionTest, StopForgetsAHeldReceipt) {
    start();
    executor.advance(0.5);
    interaction.activated(kOther);
    EXPECT_TRUE(interaction.hasPendingReceipt());
    interaction.stop();
    // Well past the 0.15-second hold, so a timer that survived the stop would have dismissed by
    // now.
    executor.advance(1);
    EXPECT_TRUE(records.empty());
    EXPECT_TRUE(events.empty());
    interaction.activated(kOther); // not sampling now
    EXPECT_EQ(lastDecision(), "ignored");
}

TEST_F(MenuBarInteractionTest, WithoutTheSettleRuleEveryForeignActivationDismissesAtOnce) {
    // The fixture's own interaction is never started here, so the records come from `plain` alone.
    MenuBarInteraction plain(environment(false));
    plain.start(band, screen);
    plain.activated(kOther);
    EXPECT_EQ(lastDecision(), "dismissed");
    plain.activated(kOwn);
    EXPECT_EQ(lastDecision(), "ignored");
}

TEST_F(MenuBarInteractionTest, RefusedYieldExpectsNothing) {
    yieldAccepted = false;
    start();
    movePointer({500, 790});
    EXPECT_TRUE(interaction.exposingMenu());
    EXPECT_EQ(interaction.expectedActivation(), std::nullopt);
    // Two seconds take the activation past the settle window, so it is dismissed at once rather
    // than held, although it comes from the origin.
    executor.advance(2);
    interaction.activated(kOrigin);
    EXPECT_EQ(lastDecision(), "dismissed");
}

} // namespace
} // namespace velmora::presentation
