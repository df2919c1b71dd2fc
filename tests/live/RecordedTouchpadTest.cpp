/*
 * Replays recorded touchpad events through the evdev reader and the gesture adapter, and checks
 * which pinch sessions come out. One helper decodes a recording into frames by way of a fake
 * device; another feeds those frames to an adapter as a scripted tap and gathers its samples,
 * counters and session shapes. The tests look at the raw frames, at the gathered outcome, or at
 * both.
 */
#include "EvdevTesting.h"
#include "base/ManualExecutor.h"
#include "input/GestureTesting.h"
#include "input/ManualPermissionProbe.h"
#include "input/ScriptedGestureFrames.h"
#include "input/SystemGestureAdapter.h"
#include "live/EvdevEventReader.h"

#include <gtest/gtest.h>

namespace velmora::live {
namespace {

using input::GesturePhase;

// The frames a recording decodes to.
std::vector<input::RawGestureEvent> decode(const std::string& fixture) {
    const testing::Recording recording = testing::loadRecording(fixture);
    auto device = std::make_unique<testing::FakeEvdevDevice>(recording.description);
    device->push(recording.events);
    // The reader takes ownership of the device on the next line. This reference stays valid
    // because the reader lives until the function returns.
    const testing::FakeEvdevDevice& fake = *device;
    EvdevEventReader reader(std::move(device));
    std::vector<input::RawGestureEvent> frames;
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed drain is
    // recorded and the frames read so far are returned.
    EXPECT_TRUE(reader.drain(frames, 0));
    EXPECT_EQ(fake.wrongModeReads(), 0) << fixture;
    return frames;
}

// What the gesture adapter makes of a recording.
struct Outcome {
    std::vector<input::GestureSample> samples;
    input::SystemGestureAdapter::Counters counters;
    std::vector<input::GestureShapeSummary> shapes;
};

Outcome recognise(const std::string& fixture) {
    auto frames = input::ScriptedGestureFrames::make();
    for (const input::RawGestureEvent& frame : decode(fixture)) {
        frames->append(frame);
    }
    base::ManualExecutor uptime;
    input::testing::FixedWallClock wallClock;
    // Declared after frames, uptime and wallClock, so it is destroyed before them; the tap factory
    // holds frames by reference.
    input::SystemGestureAdapter adapter(
        {std::make_shared<input::ManualPermissionProbe>(), [&] { return frames->makeTap(); }},
        uptime, wallClock);
    Outcome outcome;
    // Both callbacks have to be set before replayAll delivers the frames, and the counters are
    // read after it so that they cover the whole recording.
    adapter.onSessionShape = [&](const input::GestureShapeSummary& s) {
        outcome.shapes.push_back(s);
    };
    adapter.start([&](const input::GestureSample& s) { outcome.samples.push_back(s); });
    frames->replayAll();
    outcome.counters = adapter.counters();
    return outcome;
}

std::vector<GesturePhase> phases(const Outcome& outcome) {
    std::vector<GesturePhase> result;
    for (const auto& sample : outcome.samples) {
        result.push_back(sample.phase);
    }
    return result;
}

TEST(RecordedTouchpadTest, AFourFingerPinchIsOneInwardSession) {
    const Outcome outcome = recognise("four-finger-pinch.events");
    ASSERT_FALSE(outcome.samples.empty());
    EXPECT_EQ(outcome.samples.front().phase, GesturePhase::began);
    EXPECT_EQ(outcome.samples.front().direction, input::PinchDirection::inward);
    EXPECT_EQ(outcome.samples.back().phase, GesturePhase::ended);
    const auto all = phases(outcome);
    // Of twelve events, eleven count as frames with four contacts, and the session passes through
    // eight changed samples between its first and last.
    EXPECT_EQ(std::count(all.begin(), all.end(), GesturePhase::changed), 8);
    EXPECT_GT(outcome.samples.back().progressDelta, 1.0) << "closed by half its spread";
    EXPECT_EQ(outcome.counters.eventCount, 12);
    EXPECT_EQ(outcome.counters.fourContactFrameCount, 11);
    ASSERT_EQ(outcome.shapes.size(), 1u);
    EXPECT_EQ(outcome.shapes[0].convergingCount, 4);
}

TEST(RecordedTouchpadTest, AThreeFingerSwipeAndThreeFingersBesideAPalmAreNoPinch) {
    for (const char* fixture : {"three-finger-swipe.events", "palm.events"}) {
        const Outcome outcome = recognise(fixture);
        EXPECT_TRUE(outcome.samples.empty()) << fixture;
        EXPECT_EQ(outcome.counters.fourContactFrameCount, 0) << fixture;
        // Shows that contacts did arrive; a recording that decoded to nothing would meet the two
        // checks above as well.
        EXPECT_GT(outcome.counters.contactFrameCount, 5) << fixture;
    }
    const auto palmFrames = decode("palm.events");
    ASSERT_FALSE(palmFrames.empty());
    // The palm recording does carry four touches. Its count of four-contact frames is zero above
    // because the fourth touch is resting.
    ASSERT_EQ(palmFrames[0].touches.size(), 4u);
    EXPECT_TRUE(palmFrames[0].touches[3].resting);
}

TEST(RecordedTouchpadTest, AfterADroppedReportTheResyncShowsTheLiftedFingerAndEndsThePinch) {
    const auto frames = decode("dropped-report.events");
    // Landing, four moves, the resynchronised frame, one move, the lift: the frame in flight
    // when the buffer overflowed never shows on its own.
    ASSERT_EQ(frames.size(), 8u);
    // Index 5 follows the landing at 0 and the four moves at 1 to 4.
    const input::RawGestureEvent& resynced = frames[5];
    ASSERT_EQ(resynced.touches.size(), 4u);
    EXPECT_EQ(resynced.touches[3].id, 43);
    // The lost lift is reported as an ended touch in the resynchronised frame, not as a touch that
    // is simply absent.
    EXPECT_EQ(resynced.touches[3].phase, input::TouchPhase::ended);
    EXPECT_EQ(resynced.touches[0].phase, input::TouchPhase::moved);

    const Outcome outcome = recognise("dropped-report.events");
    EXPECT_EQ(phases(outcome),
              (std::vector<GesturePhase>{GesturePhase::began, GesturePhase::changed,
                                         GesturePhase::changed, GesturePhase::ended}));
    // The session closes at frame 5, so the move and the lift after it add no sample.
    EXPECT_EQ(outcome.samples.back().timestamp, resynced.timestamp);
}

} // namespace
} // namespace velmora::live
