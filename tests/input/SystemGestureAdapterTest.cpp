/*
 * Plays scripted touch frames and system pinch events into the adapter and checks the samples,
 * counters and readiness that come out. Positioned frames go through the tap to a classifier,
 * which opens a session once four fingers have closed far enough; system pinches are handed in
 * directly through acceptOwnedPinch and yield samples through the same handler. While one route
 * has a session, the other is held off. The fixture shares its permission probe, frame source and
 * touch record with the adapter, so a test can steer and inspect them from outside.
 */
#include "input/SystemGestureAdapter.h"
#include "GestureTesting.h"
#include "base/ManualExecutor.h"
#include "core/model/LauncherError.h"
#include "input/ManualPermissionProbe.h"
#include "input/ScriptedGestureFrames.h"

#include <gtest/gtest.h>

namespace velmora::input {
namespace {

using testing::rawFrame;
using testing::ring;

// Builds a frame that has a touch count but no contacts. A count above zero means fingers are down
// at unknown places; a count of 0 stands for their lift.
RawGestureEvent unpositioned(double timestamp, int touching) {
    RawGestureEvent event;
    event.timestamp = timestamp;
    event.unpositionedTouchCount = touching;
    return event;
}

// The progress is passed as a magnitude and the direction travels in the sign bit: 1 gives an
// inward pinch, 0 an outward one with negative deltas.
DockGestureFields systemPinch(std::uint64_t phase, double progress, std::int64_t sign = 1) {
    DockGestureFields fields;
    fields.progress = progress;
    fields.signBit = sign;
    fields.phaseRaw = phase;
    return fields;
}

constexpr std::uint64_t kBegan = DockGestureFields::beganBit;
constexpr std::uint64_t kChanged = 4;
constexpr std::uint64_t kEnded = DockGestureFields::endedBit;

class SystemGestureAdapterTest : public ::testing::Test {
protected:
    // Built on first use, so a test can change the permission or the frame source before the
    // adapter exists. After adapter_.reset() the next call builds a fresh one with the same
    // callbacks, which the adoption test uses for its cases.
    SystemGestureAdapter& adapter() {
        if (!adapter_) {
            adapter_ = std::make_unique<SystemGestureAdapter>(
                SystemGestureAdapter::Environment{permission, [this] { return frames->makeTap(); }},
                uptime, wallClock);
            adapter_->touchActivity = activity;
            adapter_->onSessionShape = [this](const GestureShapeSummary& s) {
                shapes.push_back(s);
            };
            adapter_->onReadinessChanged = [this](const InputReadiness& r) {
                readinessChanges.push_back(r);
            };
            adapter_->onSystemPinchPhase = [this](GesturePhase p) { systemPhases.push_back(p); };
        }
        return *adapter_;
    }

    void start() {
        adapter().start([this](const GestureSample& s) { samples.push_back(s); });
    }

    // Plays frames through the started tap.
    void play(std::vector<RawGestureEvent> events) {
        for (RawGestureEvent& event : events) {
            frames->append(std::move(event));
        }
        // The frames are handled before this returns, so assertions can follow a play directly.
        frames->replayAll();
    }

    // Lands four fingers and closes them past the threshold: a classifier session.
    void pinchIn(double t = 1.0) {
        // The first frame sets the starting spread and yields no sample. The step from radius 0.2
        // to 0.17 yields began, and the step to 0.15 yields changed, so two samples exist after
        // this call and the session is still open.
        play({rawFrame(t, ring(4, 0.2, TouchPhase::began)), rawFrame(t + 0.01, ring(4, 0.17)),
              rawFrame(t + 0.02, ring(4, 0.15))});
    }

    std::vector<GesturePhase> phases() const {
        std::vector<GesturePhase> result;
        for (const GestureSample& s : samples) {
            result.push_back(s.phase);
        }
        return result;
    }

    std::shared_ptr<ManualPermissionProbe> permission = std::make_shared<ManualPermissionProbe>();
    std::shared_ptr<ScriptedGestureFrames> frames = ScriptedGestureFrames::make();
    std::shared_ptr<TouchActivity> activity = std::make_shared<TouchActivity>();
    base::ManualExecutor uptime{100.0};
    testing::FixedWallClock wallClock;
    std::vector<GestureSample> samples;
    std::vector<GestureShapeSummary> shapes;
    std::vector<InputReadiness> readinessChanges;
    std::vector<GesturePhase> systemPhases;
    // Declared last and so destroyed first: its callbacks write into the vectors above, which must
    // outlive it.
    std::unique_ptr<SystemGestureAdapter> adapter_;
};

TEST_F(SystemGestureAdapterTest, WithoutPermissionItAsksOnceAndFails) {
    permission->granted = false;
    EXPECT_EQ(adapter().readiness(), InputReadiness::permissionRequired());
    // The second round shows that a repeated start fails with the same error but does not prompt
    // again: the request count stays at 1.
    for (int i = 0; i < 2; ++i) {
        try {
            start();
            ADD_FAILURE() << "started without permission";
        } catch (const core::LauncherError& error) {
            EXPECT_EQ(error, core::LauncherError::permissionDenied());
        }
    }
    EXPECT_EQ(permission->requestCount, 1);
    EXPECT_EQ(adapter().permissionRequestCount(), 1);
    EXPECT_EQ(adapter().permissionStatus(),
              "accessibilityOrListenAccess=notGranted (preflight; system prompt shown once)");
    EXPECT_EQ(adapter().tapStatus(),
              "notCreated (accessibility / listen-event access not granted for this build)");
    EXPECT_EQ(frames->startCount(), 0);
}

TEST_F(SystemGestureAdapterTest, ATapThatCannotBeMadeFailsWithItsReason) {
    frames->failsToStart = true;
    EXPECT_EQ(adapter().readiness(), InputReadiness::unavailable("input not started"));
    EXPECT_EQ(adapter().permissionStatus(),
              "accessibilityOrListenAccess=granted (preflight; no request)");
    try {
        start();
        ADD_FAILURE() << "started without a tap";
    } catch (const core::LauncherError& error) {
        EXPECT_EQ(error, core::LauncherError::inputUnavailable("event tap creation failed"));
    }
    EXPECT_EQ(adapter().readiness(), InputReadiness::unavailable("event tap creation failed"));
    EXPECT_EQ(adapter().tapStatus(), "notCreated (event tap creation failed)");
    EXPECT_FALSE(adapter().isStarted());
}

TEST_F(SystemGestureAdapterTest, APinchBecomesOneSessionWithCountersShapeAndVerifiedDevice) {
    start();
    EXPECT_EQ(adapter().tapStatus(),
              "created (listenOnly, session, type29; non-nil tap is not frame-delivery evidence)");
    pinchIn();
    auto lifted = ring(4, 0.15);
    // One of the four contacts has ended, so three are still active; that is enough to end the
    // session.
    lifted[0].phase = TouchPhase::ended;
    play({rawFrame(1.03, lifted), rawFrame(1.04, {})});

    EXPECT_EQ(phases(), (std::vector<GesturePhase>{GesturePhase::began, GesturePhase::changed,
                                                   GesturePhase::ended}));
    // Five frames were played. The empty one has no contacts, which leaves 4 contact frames; the
    // one with a lifted finger has three active contacts, which leaves 3 four-contact frames. All
    // of it is 1 session.
    EXPECT_EQ(adapter().counters(), (SystemGestureAdapter::Counters{5, 4, 3, 1}));
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].ending, GesturePhase::ended);
    // Starting the tap gives observing; verified needs a frame with contacts, and further frames
    // from the same device add no change.
    EXPECT_EQ(readinessChanges, (std::vector<InputReadiness>{InputReadiness::observing(),
                                                             InputReadiness::verified("7")}));
    EXPECT_EQ(adapter().deviceIDsSeen(), (std::vector<std::string>{"7"}));
    EXPECT_EQ(adapter().samplingStart(), wallClock.time);
    EXPECT_EQ(activity->touchingCount, 0);
    EXPECT_EQ(activity->lastMultiContactTime, 1.02) << "the last frame with four down";
}

TEST_F(SystemGestureAdapterTest, ASecondStartOnlyReplacesTheHandler) {
    start();
    play({rawFrame(1.0, ring(4, 0.2, TouchPhase::began))});
    const auto started = adapter().samplingStart();
    // Moves the clock so that a second start which stamped the sampling time again would be
    // noticed.
    wallClock.time += std::chrono::seconds(5);

    std::vector<GestureSample> other;
    adapter().start([&](const GestureSample& s) { other.push_back(s); });
    // The frame played before the second start is still counted, so the counters were not reset.
    EXPECT_EQ(adapter().counters().eventCount, 1);
    EXPECT_EQ(adapter().samplingStart(), started);
    EXPECT_EQ(frames->startCount(), 1);

    // Completes the pinch begun under the first handler. The classifier kept its starting spread
    // across the second start, and the began sample goes to the new handler.
    play({rawFrame(1.01, ring(4, 0.17))});
    EXPECT_TRUE(samples.empty());
    EXPECT_EQ(other.size(), 1u);
}

TEST_F(SystemGestureAdapterTest, StopCancelsTheSessionBeforeForgettingTheHandler) {
    start();
    pinchIn();
    // Set by hand, so the 0 expected below has to come from stop.
    activity->touchingCount = 4;
    adapter().stop();

    // The cancelled sample reaches the handler only if stop ends the session while the handler is
    // still installed; with the steps swapped it would be lost.
    EXPECT_EQ(phases(), (std::vector<GesturePhase>{GesturePhase::began, GesturePhase::changed,
                                                   GesturePhase::cancelled}));
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].ending, GesturePhase::cancelled);
    EXPECT_EQ(adapter().readiness(), InputReadiness::unavailable("input stopped"));
    EXPECT_EQ(adapter().tapStatus(), "notCreated (input stopped)");
    EXPECT_EQ(adapter().samplingEnd(), wallClock.time);
    EXPECT_EQ(activity->touchingCount, 0);
    EXPECT_FALSE(activity->lastMultiContactTime.has_value());
    EXPECT_FALSE(frames->isTapStarted());

    play({rawFrame(2.0, ring(4, 0.2, TouchPhase::began))});
    EXPECT_EQ(frames->remainingCount(), 1u) << "a stopped tap delivers nothing";
}

TEST_F(SystemGestureAdapterTest, AHandlerMayStopTheAdapterInsideASample) {
    adapter().start([this](const GestureSample& s) {
        samples.push_back(s);
        if (s.phase == GesturePhase::began) {
            // Re-enters the adapter from its own callback. The cancelled sample arrives in this
            // same handler, nested inside the began call, and the third frame of the pinch then
            // yields nothing. The sample is stored before the stop, which keeps the recorded order
            // began, cancelled.
            adapter().stop();
        }
    });
    pinchIn();
    EXPECT_EQ(phases(), (std::vector<GesturePhase>{GesturePhase::began, GesturePhase::cancelled}));
    EXPECT_FALSE(adapter().isStarted());
}

TEST_F(SystemGestureAdapterTest, UnpositionedFramesAreNotClassifiedAndTheirLiftCancels) {
    start();
    pinchIn();
    // Fingers are still down, so the open session is left as it is and just the time is
    // remembered.
    play({unpositioned(1.05, 3)});
    EXPECT_EQ(adapter().lastUnpositionedTime(), 1.05);
    EXPECT_EQ(samples.size(), 2u) << "the frame goes no further";

    // With a count of 0 the fingers are gone, though no positioned frame said so; without the
    // cancel the session would stay open.
    play({unpositioned(1.06, 0)});
    EXPECT_EQ(samples.back().phase, GesturePhase::cancelled);
    EXPECT_FALSE(adapter().lastUnpositionedTime().has_value());
    EXPECT_FALSE(adapter().classifier().hasActiveSession());
    // Three frames from pinchIn and two unpositioned ones make 5 events, but just the first three
    // carry contacts.
    EXPECT_EQ(adapter().counters().eventCount, 5);
    EXPECT_EQ(adapter().counters().contactFrameCount, 3);
}

TEST_F(SystemGestureAdapterTest, FourOrFiveActiveContactsCountAsFourContactFrames) {
    start();
    auto fiveAndThumb = ring(5, 0.2);
    fiveAndThumb.push_back(testing::restingThumb());
    // Five active contacts count, since the resting thumb beside them is not an active one. Six
    // and three contacts fall outside the range, so one frame of the three qualifies.
    play({rawFrame(1.0, fiveAndThumb), rawFrame(1.01, ring(6, 0.2)), rawFrame(1.02, ring(3, 0.2))});
    EXPECT_EQ(adapter().counters().fourContactFrameCount, 1);
    EXPECT_EQ(adapter().counters().contactFrameCount, 3);
}

TEST_F(SystemGestureAdapterTest, ASecondTrackpadIsSeenButTheFirstStaysVerified) {
    start();
    play({rawFrame(1.0, ring(2, 0.2), "7"), rawFrame(1.1, ring(2, 0.2), "8")});
    EXPECT_EQ(adapter().deviceIDsSeen(), (std::vector<std::string>{"7", "8"}));
    EXPECT_EQ(adapter().readiness(), InputReadiness::verified("7"));
}

TEST_F(SystemGestureAdapterTest, AnInterruptionCancelsAndIsReportedUntilTheNextContactFrame) {
    start();
    pinchIn();
    // Queued like a frame, so it reaches the adapter in sequence with the touches before it.
    frames->append(ScriptedGestureFrames::Interruption{});
    frames->replayAll();
    EXPECT_EQ(samples.back().phase, GesturePhase::cancelled);
    EXPECT_EQ(adapter().readiness(),
              InputReadiness::unavailable("event tap was disabled by the system and re-enabled"));
    // A single finger is enough to bring the readiness back; no pinch is needed.
    play({rawFrame(2.0, ring(1, 0.0))});
    EXPECT_EQ(adapter().readiness(), InputReadiness::verified("7"));
}

TEST_F(SystemGestureAdapterTest, SuppressionCancelsAndQuietsUntilTheFingersLift) {
    start();
    pinchIn();
    adapter().suppressOwnGesture();
    EXPECT_EQ(samples.back().phase, GesturePhase::cancelled);
    // Taken after the cancelled sample, so the one sample expected later is the new session's
    // began.
    const std::size_t count = samples.size();
    // The frame at 1.1 still belongs to the suppressed fingers and yields nothing, though it
    // closes further. The frame at 1.2 ends all four, and the next two are a new pinch, closing
    // from 0.2 to 0.17.
    play({rawFrame(1.1, ring(4, 0.1)), rawFrame(1.2, ring(4, 0.2, TouchPhase::ended)),
          rawFrame(1.3, ring(4, 0.2, TouchPhase::began, 0.5, 0.5, 10)),
          rawFrame(1.31, ring(4, 0.17, TouchPhase::moved, 0.5, 0.5, 10))});
    ASSERT_EQ(samples.size(), count + 1);
    EXPECT_EQ(samples.back().phase, GesturePhase::began) << "re-armed once the fingers lifted";
}

// The system's pinch taken over: adoption needs unpositioned frames just before it.
TEST_F(SystemGestureAdapterTest, ASystemPinchIsAdoptedWithinTheWindowOfUnpositionedFrames) {
    struct Case {
        double unpositionedAt;
        double beganAt;
        bool adopted;
    };
    // The window is 0.35 seconds and includes its end: a frame at 0.0 still serves a pinch at
    // 0.35, while 10.0 to 10.36 is too long. The last case also shows that time 0 counts as a
    // frame seen, not as none.
    for (const Case c :
         {Case{10.0, 10.35, true}, Case{10.0, 10.36, false}, Case{0.0, 0.35, true}}) {
        samples.clear();
        systemPhases.clear();
        // A new adapter for each case, so no remembered frame time or open pinch carries over.
        adapter_.reset();
        start();
        play({unpositioned(c.unpositionedAt, 4)});
        adapter().acceptOwnedPinch(systemPinch(kBegan, 0.1), c.beganAt);
        adapter().acceptOwnedPinch(systemPinch(kChanged, 0.3), c.beganAt + 0.01);
        if (!c.adopted) {
            EXPECT_TRUE(samples.empty()) << c.beganAt;
            // The pinch is kept without samples, and its ended event clears it just as silently.
            EXPECT_TRUE(adapter().ownedPinch().has_value()) << "a candidate until it ends";
            adapter().acceptOwnedPinch(systemPinch(kEnded, 0.4), c.beganAt + 0.02);
            EXPECT_TRUE(samples.empty());
            EXPECT_FALSE(adapter().ownedPinch().has_value());
            continue;
        }
        ASSERT_EQ(phases(), (std::vector<GesturePhase>{GesturePhase::began, GesturePhase::changed,
                                                       GesturePhase::changed}))
            << c.beganAt;
        EXPECT_EQ(samples[0].progressDelta, 0);
        EXPECT_EQ(samples[1].progressDelta, 0.1) << "the adopting event moves at once";
        // Deltas are measured from the start of the pinch, not from the sample before: the event
        // with progress 0.3 gives 0.3, not the step of 0.2.
        EXPECT_EQ(samples[2].progressDelta, 0.3);
        EXPECT_EQ(samples[0].direction, PinchDirection::inward);
        EXPECT_EQ(samples[0].sessionID, samples[2].sessionID);
        EXPECT_EQ(activity->lastMultiContactTime, c.beganAt + 0.01);

        // The ended event also yields two samples, a last changed and then ended, which brings the
        // total from 3 to 5.
        adapter().acceptOwnedPinch(systemPinch(kEnded, 0.5), c.beganAt + 0.02);
        ASSERT_EQ(samples.size(), 5u);
        EXPECT_EQ(samples[3].phase, GesturePhase::changed);
        EXPECT_EQ(samples[4].phase, GesturePhase::ended);
        EXPECT_EQ(samples[4].progressDelta, 0.5);
        EXPECT_EQ(samples[4].velocity, 0);
        // The event between them was a plain change and is not reported here.
        EXPECT_EQ(systemPhases,
                  (std::vector<GesturePhase>{GesturePhase::began, GesturePhase::ended}));
        EXPECT_EQ(adapter().counters().recognizedSessionCount, 1);
        EXPECT_FALSE(adapter().ownedPinch().has_value());
    }
}

TEST_F(SystemGestureAdapterTest, ANegativeSystemPinchIsOutwardAndPositionedFramesWaitForIt) {
    start();
    play({unpositioned(5.0, 4)});
    adapter().acceptOwnedPinch(systemPinch(kBegan, 0.2, 0), 5.1);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0].direction, PinchDirection::outward);
    EXPECT_EQ(samples[1].progressDelta, -0.2);

    play({rawFrame(5.2, ring(4, 0.2, TouchPhase::began)), rawFrame(5.21, ring(4, 0.1))});
    EXPECT_EQ(samples.size(), 2u) << "not classified while the owned pinch tracks";
    // One unpositioned and two positioned frames are counted as events, yet the positioned ones
    // are dropped before the contact count.
    EXPECT_EQ(adapter().counters().eventCount, 3);
    EXPECT_EQ(adapter().counters().contactFrameCount, 0);

    // Ended without fields (the takeover let go): cancelled at the current uptime.
    adapter().acceptOwnedPinch(std::nullopt, 5.3);
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(samples[2].phase, GesturePhase::cancelled);
    // Without fields the time passed in, 5.3, is not used; the clock reads 100.
    EXPECT_EQ(samples[2].timestamp, uptime.now());
    EXPECT_EQ(systemPhases.back(), GesturePhase::cancelled);
}

TEST_F(SystemGestureAdapterTest, ASystemPinchDuringAClassifierSessionIsIgnored) {
    start();
    pinchIn();
    const std::size_t count = samples.size();
    // The last frame was at 1.02 and its fingers are still down, so the classifier session is open
    // when the system pinch begins.
    adapter().acceptOwnedPinch(systemPinch(kBegan, 0.1), 1.025);
    adapter().acceptOwnedPinch(systemPinch(kChanged, 0.2), 1.026);
    EXPECT_EQ(samples.size(), count);
    EXPECT_FALSE(adapter().ownedPinch().has_value());
}

TEST_F(SystemGestureAdapterTest, AGoneAdapterLeavesNoTapRunning) {
    start();
    adapter_.reset();
    EXPECT_FALSE(frames->isTapStarted());
    frames->append(rawFrame(1.0, ring(4, 0.2)));
    // The frame stays in the queue because destroying the adapter stopped the tap.
    EXPECT_FALSE(frames->replayNext());
}

} // namespace
} // namespace velmora::input
