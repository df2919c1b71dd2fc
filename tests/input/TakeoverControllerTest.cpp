/*
 * Checks how the controller installs, watches and removes the takeover tap around an arbiter.
 * apply(true) asks the trust callback, makes a tap through the factory and starts it; from then on
 * events run from the tap through the controller to the arbiter, and the verdict goes back the
 * same way. Removing the tap cancels a pinch still in hand. When the controller cannot decide
 * about an event, it passes it, so input is not lost.
 */
#include "input/TakeoverController.h"
#include "TakeoverTesting.h"

#include <gtest/gtest.h>

namespace velmora::input {
namespace {

using testing::key;
using testing::pinchStep;
using testing::ScriptedTakeoverTap;
using testing::TakeoverTapScript;

class StillClock final : public base::UptimeClock {
public:
    double now() const override { return 5; }
};

class TakeoverControllerTest : public ::testing::Test {
protected:
    TakeoverControllerTest() {
        state.entries = {true, true, false, false};
        auto arbiter = std::make_unique<TakeoverArbiter>(
            [this] { return state; }, std::make_shared<testing::FixedExposeProbe>(), clock);
        // The hooks are set before the arbiter is moved into the controller; afterwards it is
        // reached through controller->arbiter().
        arbiter->onOwnedPinch = [this](const std::optional<DockGestureFields>& f) {
            owned.push_back(f);
        };
        arbiter->onLaunchpadKey = [this] { ++toggles; };
        controller = std::make_unique<TakeoverController>(
            std::move(arbiter),
            [this] {
                // Counts the taps made, including those that then refuse to start. They share one
                // script, through which a test sends events to a tap that the controller owns.
                ++tapsMade;
                return std::make_unique<ScriptedTakeoverTap>(script);
            },
            [this] { return trusted; });
        controller->onEvent = [this](const std::string& line) { lines.push_back(line); };
        controller->onNeedsRebuild = [this] { ++rebuilds; };
    }

    StillClock clock;
    TakeoverState state;
    std::shared_ptr<TakeoverTapScript> script = std::make_shared<TakeoverTapScript>();
    bool trusted = true;
    std::unique_ptr<TakeoverController> controller;
    std::vector<std::string> lines;
    std::vector<std::optional<DockGestureFields>> owned;
    int tapsMade = 0;
    int rebuilds = 0;
    int toggles = 0;
};

TEST_F(TakeoverControllerTest, StartsWithoutATap) {
    EXPECT_EQ(controller->readiness(), InputReadiness::unavailable("takeover not started"));
    EXPECT_FALSE(controller->isTapInstalled());
}

TEST_F(TakeoverControllerTest, ApplyingTwiceInstallsOneTap) {
    controller->apply(true);
    controller->apply(true);
    EXPECT_EQ(tapsMade, 1);
    EXPECT_TRUE(script->isRunning());
    EXPECT_EQ(controller->readiness(), InputReadiness::observing());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "takeover tap created (session, head, default; type30 + keyDown)"}));
    // The verdict comes back through the tap, and the toggle shows that the arbiter was reached on
    // the way.
    EXPECT_EQ(script->send(key(131)), TakeoverVerdict::swallow);
    EXPECT_EQ(toggles, 1);
}

TEST_F(TakeoverControllerTest, NotAllowedWithoutATapLeavesOtherReadinessAndSendsNothing) {
    controller->apply(false);
    EXPECT_EQ(controller->readiness(), InputReadiness::unavailable("takeover not started"));
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(owned.empty());
}

TEST_F(TakeoverControllerTest, StopWhileObservingWithoutATapOnlyMovesTheReadiness) {
    controller->apply(true);
    controller->stop("asleep");
    lines.clear();
    // A tap that is gone already: the readiness is not observing any more.
    controller->stop("screen locked");
    // The first reason stays. With no tap left, the second stop changes nothing and writes no
    // line, so "screen locked" does not replace "asleep".
    EXPECT_EQ(controller->readiness(), InputReadiness::unavailable("asleep"));
    EXPECT_TRUE(lines.empty());
}

TEST_F(TakeoverControllerTest, RemovingTheTapCancelsAnOwnedPinchOnceAndSaysWhy) {
    // With the launcher shown, the began event is swallowed and therefore owned, whatever the
    // probe answers.
    state.presentation = 1;
    controller->apply(true);
    script->send(pinchStep(DockGestureFields::beganBit, 0.1));
    ASSERT_EQ(owned.size(), 1u);
    controller->apply(false);
    ASSERT_EQ(owned.size(), 2u);
    // An empty value tells the receiver that the pinch was cut off; no ended event will follow,
    // since the tap is gone.
    EXPECT_EQ(owned[1], std::nullopt);
    EXPECT_EQ(controller->arbiter().current(), std::nullopt);
    EXPECT_FALSE(script->isRunning());
    EXPECT_EQ(controller->readiness(), InputReadiness::unavailable("takeover not allowed"));
    EXPECT_EQ(lines.back(), "takeover tap removed (takeover not allowed)");
    // The pinch has already been cleared, so a second removal sends no second cancel.
    controller->apply(false);
    EXPECT_EQ(owned.size(), 2u);
}

TEST_F(TakeoverControllerTest, WithoutTrustTheTakeoverNeedsPermission) {
    trusted = false;
    controller->apply(true);
    // Trust is checked before the factory is called, so no tap is made in vain.
    EXPECT_EQ(tapsMade, 0);
    EXPECT_EQ(controller->readiness(), InputReadiness::permissionRequired());
}

TEST_F(TakeoverControllerTest, TrustRevokedWhileRunningRemovesTheTapAndPassesThatEvent) {
    controller->apply(true);
    trusted = false;
    // Trust is checked again for each event, ahead of the arbiter: this key would otherwise be
    // swallowed and toggle. The tap is stopped from inside its own handler call, which still has
    // to return a verdict.
    EXPECT_EQ(script->send(key(131)), TakeoverVerdict::pass);
    EXPECT_EQ(toggles, 0);
    EXPECT_FALSE(controller->isTapInstalled());
    EXPECT_EQ(script->stopCount, 1);
    EXPECT_EQ(controller->readiness(), InputReadiness::permissionRequired());
    EXPECT_EQ(lines.back(), "takeover tap removed (accessibility revoked)");
}

TEST_F(TakeoverControllerTest, ARefusedTapIsReportedAndTriedAgainNextTime) {
    script->refusesStart = true;
    controller->apply(true);
    EXPECT_FALSE(controller->isTapInstalled());
    EXPECT_EQ(controller->readiness(), InputReadiness::unavailable("takeover tap creation failed"));
    EXPECT_EQ(lines.back(), "takeover tap creation failed");
    script->refusesStart = false;
    controller->apply(true);
    EXPECT_TRUE(controller->isTapInstalled());
    // A refused tap is thrown away, so the second apply makes another: one refused and one
    // started.
    EXPECT_EQ(tapsMade, 2);
}

TEST_F(TakeoverControllerTest, ADisabledTapIsRemovedAndARebuildRequested) {
    controller->apply(true);
    script->disable("timeout");
    // The cause is written before the removal, and the removal line repeats it as its reason.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "takeover tap created (session, head, default; type30 + keyDown)",
                         "takeover tap disabled by system (timeout); rebuilding",
                         "takeover tap removed (disabled by system (timeout))"}));
    EXPECT_EQ(controller->readiness(),
              InputReadiness::unavailable("disabled by system (timeout)"));
    // The controller does not install a new tap itself; it asks its owner once and stays without
    // one.
    EXPECT_EQ(rebuilds, 1);
    EXPECT_FALSE(script->isRunning());
}

TEST_F(TakeoverControllerTest, AHandlerThatThrowsPassesTheEvent) {
    // Replaces the fixture's hook with one that fails in the middle of an event. The exception
    // must not leave the handler, and one failed event is no ground for removing the tap.
    controller->arbiter().onLaunchpadKey = [] { throw std::runtime_error("boom"); };
    controller->apply(true);
    EXPECT_EQ(script->send(key(131)), TakeoverVerdict::pass);
    EXPECT_TRUE(controller->isTapInstalled());
}

TEST_F(TakeoverControllerTest, AGoneControllerPassesEvents) {
    controller->apply(true);
    // Copied out, so it outlives the controller. Called afterwards, it must notice that the
    // controller is gone and answer without touching it.
    const auto handler = script->handler;
    controller.reset();
    EXPECT_EQ(handler(TakeoverEvent{key(131)}), TakeoverVerdict::pass);
}

} // namespace
} // namespace velmora::input
