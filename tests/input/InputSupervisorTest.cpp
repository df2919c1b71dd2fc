/*
 * Tests the supervisor that starts and stops a gesture provider as the pinch preference changes.
 * Preferences go in through `apply`, the supervisor hands the provider a sample handler on start,
 * and samples come back through it to whatever `onSample` holds. The provider is shared with the
 * test, which can therefore count calls and deliver samples even after the supervisor is gone. The
 * last test runs the null provider under the same supervisor.
 */
#include "input/InputSupervisor.h"
#include "core/model/LauncherError.h"
#include "input/NullGestureInputProvider.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace velmora::input {
namespace {

// Counts starts and stops; fails starts while `failing` is set; keeps the handler it was given.
class RecordingProvider final : public GestureInputProvider {
public:
    std::string_view providerName() const override { return "recording"; }
    InputReadiness readiness() const override { return InputReadiness::observing(); }
    int permissionRequestCount() const override { return 0; }
    void start(SampleHandler onSample) override {
        // Counted before the failure, so `starts` holds attempts and not successes. The handler is
        // kept just when the start succeeds.
        ++starts;
        if (failing) {
            throw core::LauncherError::inputUnavailable("no tap");
        }
        handler = std::move(onSample);
    }
    // Leaves `handler` in place, as a provider with a sample still on its way would.
    void stop() override { ++stops; }

    int starts = 0;
    int stops = 0;
    bool failing = false;
    SampleHandler handler = {};
};

// Default preferences with the pinch switch set, since that is what these tests vary.
core::PreferencesDocument pinch(bool on) {
    core::PreferencesDocument preferences;
    preferences.entries.pinch = on;
    return preferences;
}

// The text is part of the value: two unavailable states with different reasons differ, and so do
// two verified states with different devices.
TEST(InputReadinessTest, EqualOnlyWithTheSameCaseAndText) {
    EXPECT_NE(InputReadiness::unavailable("input stopped"),
              InputReadiness::unavailable("input not started"));
    EXPECT_EQ(InputReadiness::observing(), InputReadiness::observing());
    EXPECT_NE(InputReadiness::verified("1"), InputReadiness::verified("2"));
    EXPECT_NE(InputReadiness::unavailable(""), InputReadiness::permissionRequired());
    EXPECT_EQ(InputReadiness::verified("42").deviceID(), "42");
    EXPECT_EQ(InputReadiness::verified("42").reason(), "");
}

TEST(InputSupervisorTest, FollowsThePinchSwitchStartingAndStoppingOnce) {
    auto provider = std::make_shared<RecordingProvider>();
    InputSupervisor supervisor(provider, {});

    supervisor.apply(pinch(false));
    EXPECT_EQ(provider->stops, 0) << "not running, so nothing to stop";

    // The second `apply` with the same switch finds the provider running and must not start it
    // again. Likewise `stop` after switching off finds nothing to stop, so `stops` remains 1.
    supervisor.apply(pinch(true));
    supervisor.apply(pinch(true));
    EXPECT_EQ(provider->starts, 1);
    EXPECT_TRUE(supervisor.isRunning());

    supervisor.apply(pinch(false));
    supervisor.stop();
    EXPECT_EQ(provider->stops, 1);
    EXPECT_FALSE(supervisor.isRunning());
}

TEST(InputSupervisorTest, AFailedStartIsSwallowedAndTriedAgain) {
    auto provider = std::make_shared<RecordingProvider>();
    provider->failing = true;
    InputSupervisor supervisor(provider, {});

    // The exception must not leave `apply`. Because the supervisor stays in the not running state,
    // applying the same preferences again makes a second attempt, and a third one succeeds once
    // the provider recovers.
    supervisor.apply(pinch(true));
    EXPECT_FALSE(supervisor.isRunning());
    supervisor.apply(pinch(true));
    EXPECT_EQ(provider->starts, 2);

    provider->failing = false;
    supervisor.apply(pinch(true));
    EXPECT_TRUE(supervisor.isRunning());
}

TEST(InputSupervisorTest, ForwardsToTheCurrentHandlerAndNothingOnceGone) {
    auto provider = std::make_shared<RecordingProvider>();
    std::vector<int> heard;
    auto supervisor = std::make_unique<InputSupervisor>(
        provider, [&](const GestureSample&) { heard.push_back(1); });
    supervisor->apply(pinch(true));

    provider->handler(GestureSample{});
    // The provider still holds the handler from the start. The new function is reached
    // nevertheless, so `onSample` has to be looked up at each delivery and not fixed at the start.
    supervisor->onSample = [&](const GestureSample&) { heard.push_back(2); };
    provider->handler(GestureSample{});
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));

    // The provider outlives the supervisor and keeps the handler, so a late sample must be dropped
    // without reaching the destroyed object.
    supervisor.reset();
    provider->handler(GestureSample{});
    EXPECT_EQ(heard.size(), 2u);
}

// Running and ready are separate things: the start succeeds, so the supervisor counts as running,
// while readiness stays unavailable with the text given to the constructor.
TEST(NullGestureInputProviderTest, RunsUnderTheSupervisorButNeverDelivers) {
    auto provider = std::make_shared<NullGestureInputProvider>("gated");
    int samples = 0;
    InputSupervisor supervisor(provider, [&](const GestureSample&) { ++samples; });

    supervisor.apply(pinch(true));
    EXPECT_TRUE(supervisor.isRunning());
    EXPECT_EQ(provider->startCount(), 1);
    EXPECT_EQ(provider->readiness(), InputReadiness::unavailable("gated"));
    EXPECT_EQ(provider->permissionRequestCount(), 0);
    EXPECT_EQ(samples, 0);
}

} // namespace
} // namespace velmora::input
