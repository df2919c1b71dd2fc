/*
 * Feeds hand-written touchpad events to the frame assembler and compares the gesture frames that
 * come out. Position and tracking events change the current slot, and a SYN_REPORT closes the
 * group and may yield a frame. Phases depend on what was reported before, so several tests send
 * one assembler a series of groups. The last test puts the event reader in front, over a fake
 * device, to cover lost events and a device that goes away.
 */
#include "live/EvdevFrameAssembler.h"
#include "EvdevTesting.h"
#include "live/EvdevEventReader.h"

#include <linux/input.h>

#include <gtest/gtest.h>

namespace velmora::live {
namespace {

using input::TouchPhase;

// The ranges keep expected positions easy to work out: x 250 of 1000 is 0.25. The slots start
// without contacts.
TouchpadDescription pad(int slots = 5) {
    TouchpadDescription description;
    description.deviceID = "77";
    description.x = {0, 1000};
    description.y = {0, 500};
    description.slots.assign(static_cast<std::size_t>(slots), TouchpadSlot{});
    return description;
}

EvdevEvent abs(std::uint16_t code, int value, double time = 1.0) {
    return EvdevEvent{time, EV_ABS, code, value};
}
EvdevEvent key(std::uint16_t code, int value, double time = 1.0) {
    return EvdevEvent{time, EV_KEY, code, value};
}
// Ends a group of changes that belong to the same moment.
EvdevEvent report(double time = 1.0) {
    return EvdevEvent{time, EV_SYN, SYN_REPORT, 0};
}

// Feeds `events` and answers the frames they complete.
std::vector<input::RawGestureEvent> feed(EvdevFrameAssembler& assembler,
                                         const std::vector<EvdevEvent>& events) {
    std::vector<input::RawGestureEvent> frames;
    for (const EvdevEvent& event : events) {
        // A report with nothing to tell completes no frame, so the result can be shorter than the
        // number of reports.
        if (auto frame = assembler.feed(event)) {
            frames.push_back(*frame);
        }
    }
    return frames;
}

// Reduces a frame to ids and phases in the frame's own order, so one comparison checks who is
// there, in what order, and what each contact does.
std::vector<std::pair<std::int64_t, TouchPhase>> contacts(const input::RawGestureEvent& frame) {
    std::vector<std::pair<std::int64_t, TouchPhase>> result;
    for (const auto& touch : frame.touches) {
        result.emplace_back(touch.id, touch.phase);
    }
    return result;
}

TEST(EvdevFrameAssemblerTest, SlotsBecomeContactsWithPhasesAndNormalisedPositions) {
    EvdevFrameAssembler assembler(pad());
    auto frames = feed(assembler, {abs(ABS_MT_SLOT, 0), abs(ABS_MT_TRACKING_ID, 5),
                                   abs(ABS_MT_POSITION_X, 250), abs(ABS_MT_POSITION_Y, 100),
                                   abs(ABS_MT_SLOT, 1), abs(ABS_MT_TRACKING_ID, 6),
                                   abs(ABS_MT_POSITION_X, 1000), abs(ABS_MT_POSITION_Y, 500),
                                   key(BTN_TOOL_DOUBLETAP, 1), report(1.0)});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].timestamp, 1.0);
    // The tool button counts two fingers and two slots are in use, so there is no separate count
    // to give.
    EXPECT_FALSE(frames[0].unpositionedTouchCount.has_value());
    EXPECT_EQ(contacts(frames[0]), (std::vector<std::pair<std::int64_t, TouchPhase>>{
                                       {5, TouchPhase::began}, {6, TouchPhase::began}}));
    // x 250 of 0 to 1000 is 0.25. y is turned over: 100 of 0 to 500 is 0.2 from the top, so 1 -
    // 0.2 = 0.8, and 500 gives 0.
    EXPECT_DOUBLE_EQ(frames[0].touches[0].x, 0.25);
    EXPECT_DOUBLE_EQ(frames[0].touches[0].y, 0.8) << "y grows upwards";
    EXPECT_DOUBLE_EQ(frames[0].touches[1].y, 0.0);
    EXPECT_EQ(frames[0].touches[0].deviceID, "77");

    // Slot 1 moves (its slot stays current); slot 0 only stands.
    frames = feed(assembler, {abs(ABS_MT_POSITION_X, 900, 1.01), report(1.01)});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(contacts(frames[0]), (std::vector<std::pair<std::int64_t, TouchPhase>>{
                                       {5, TouchPhase::stationary}, {6, TouchPhase::moved}}));
    EXPECT_DOUBLE_EQ(frames[0].touches[1].x, 0.9);

    // Both lift: reported once as ended, then nothing more.
    frames = feed(assembler,
                  {abs(ABS_MT_TRACKING_ID, -1), abs(ABS_MT_SLOT, 0), abs(ABS_MT_TRACKING_ID, -1),
                   key(BTN_TOOL_DOUBLETAP, 0), report(1.02), report(1.03)});
    ASSERT_EQ(frames.size(), 1u);
    // Slot 1 was still current, so the first -1 ended contact 6; the frame lists slot 0's contact
    // first all the same.
    EXPECT_EQ(contacts(frames[0]), (std::vector<std::pair<std::int64_t, TouchPhase>>{
                                       {5, TouchPhase::ended}, {6, TouchPhase::ended}}));
    EXPECT_DOUBLE_EQ(frames[0].touches[1].x, 0.9) << "where the finger left";
}

TEST(EvdevFrameAssemblerTest, TrackingIdsDecideWhichContactEndsAndWhichBegins) {
    TouchpadDescription description = pad();
    description.slots[2] = TouchpadSlot{40, 500, 250, false}; // down when the device opened
    // The kernel names a slot only when it changes, so the assembler has to start from the one
    // current at opening. The first two events below rely on that.
    description.currentSlot = 2;
    EvdevFrameAssembler assembler(description);

    // A new id in the same slot: the old contact ends, the new one begins. A contact that
    // comes and goes within one frame is never reported. Events of an unknown slot are ignored.
    const auto frames = feed(assembler, {abs(ABS_MT_TRACKING_ID, 41), abs(ABS_MT_POSITION_X, 100),
                                         abs(ABS_MT_SLOT, 3), abs(ABS_MT_TRACKING_ID, 50),
                                         abs(ABS_MT_TRACKING_ID, -1), abs(ABS_MT_SLOT, 9),
                                         abs(ABS_MT_TRACKING_ID, 60), report()});
    ASSERT_EQ(frames.size(), 1u);
    // Slot 2 yields both contacts, the ended one first with its last x of 500. Id 50 was gone
    // before the report, and id 60 went to slot 9, outside the pad's slots 0 to 4.
    EXPECT_EQ(contacts(frames[0]), (std::vector<std::pair<std::int64_t, TouchPhase>>{
                                       {40, TouchPhase::ended}, {41, TouchPhase::began}}));
    EXPECT_DOUBLE_EQ(frames[0].touches[0].x, 0.5);
    EXPECT_DOUBLE_EQ(frames[0].touches[1].x, 0.1);
}

TEST(EvdevFrameAssemblerTest, APalmRests) {
    EvdevFrameAssembler assembler(pad());
    const auto frames =
        feed(assembler,
             {abs(ABS_MT_TRACKING_ID, 1), abs(ABS_MT_TOOL_TYPE, MT_TOOL_PALM), abs(ABS_MT_SLOT, 1),
              abs(ABS_MT_TRACKING_ID, 2), abs(ABS_MT_TOOL_TYPE, MT_TOOL_FINGER), report()});
    ASSERT_EQ(frames.size(), 1u);
    // A palm is still reported as a touch and only marked as resting. The tool type applies to the
    // slot current when it arrives, so the finger in slot 1 is unaffected.
    EXPECT_TRUE(frames[0].touches[0].resting);
    EXPECT_FALSE(frames[0].touches[1].resting);
}

TEST(EvdevFrameAssemblerTest, FingersBeyondTheSlotsAreUnpositionedUntilTheyLift) {
    EvdevFrameAssembler assembler(pad(2));
    auto frames = feed(assembler, {abs(ABS_MT_TRACKING_ID, 1), abs(ABS_MT_SLOT, 1),
                                   abs(ABS_MT_TRACKING_ID, 2), key(BTN_TOOL_QUADTAP, 1), report()});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].touches.size(), 2u);
    // The count takes in the positioned fingers too: it is 4, not the 2 that found no slot.
    EXPECT_EQ(frames[0].unpositionedTouchCount, 4);

    // Two fingers lift: the pad counts two, both positioned; the frame says the others went.
    frames = feed(assembler, {key(BTN_TOOL_QUADTAP, 0), key(BTN_TOOL_DOUBLETAP, 1), report()});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].unpositionedTouchCount, 2);
    frames = feed(assembler, {abs(ABS_MT_POSITION_X, 10), report()});
    ASSERT_EQ(frames.size(), 1u);
    // The drop from 4 to 2 has been told and the slots cover both fingers, so the count goes away
    // again.
    EXPECT_FALSE(frames[0].unpositionedTouchCount.has_value());

    // All lift at once after unpositioned fingers: a frame with nothing touching says so.
    frames = feed(assembler, {key(BTN_TOOL_DOUBLETAP, 0), key(BTN_TOOL_QUINTTAP, 1), report()});
    EXPECT_EQ(frames.back().unpositionedTouchCount, 5);
    frames = feed(assembler, {abs(ABS_MT_TRACKING_ID, -1), abs(ABS_MT_SLOT, 0),
                              abs(ABS_MT_TRACKING_ID, -1), key(BTN_TOOL_QUINTTAP, 0), report()});
    ASSERT_EQ(frames.size(), 1u);
    // Zero is not the same as no count: it closes the 5 reported before, which the two ended
    // touches alone could not account for.
    EXPECT_EQ(frames[0].unpositionedTouchCount, 0);
}

TEST(EvdevFrameAssemblerTest, ALostDeviceCancelsItsContacts) {
    EvdevFrameAssembler assembler(pad());
    feed(assembler,
         {abs(ABS_MT_TRACKING_ID, 1), abs(ABS_MT_SLOT, 1), abs(ABS_MT_TRACKING_ID, 2), report()});
    // Makes a frame without waiting for a SYN_REPORT, stamped with the time passed in. The
    // contacts are forgotten with it, so the second call below has nothing to answer.
    const auto frame = assembler.cancelAll(3.0);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->timestamp, 3.0);
    EXPECT_EQ(contacts(*frame), (std::vector<std::pair<std::int64_t, TouchPhase>>{
                                    {1, TouchPhase::cancelled}, {2, TouchPhase::cancelled}}));
    EXPECT_FALSE(assembler.cancelAll(3.1).has_value());
}

TEST(EvdevEventReaderTest, ReadsTheResynchronisationInSyncModeAndEndsWithTheDevice) {
    auto device = std::make_unique<testing::FakeEvdevDevice>(pad());
    // Taken before the device moves into the reader, which owns it from then on.
    testing::FakeEvdevDevice& fake = *device;
    EvdevEventReader reader(std::move(device));
    // Entries marked true are handed out in sync mode. After SYN_DROPPED the reader has to switch
    // to that mode, read x 300 with its report, and switch back for x 400; a sync entry read in
    // normal mode would raise wrongModeReads.
    fake.push({{abs(ABS_MT_TRACKING_ID, 1)},
               {abs(ABS_MT_POSITION_X, 100)},
               {report(1.0)},
               {abs(ABS_MT_POSITION_X, 200, 1.01)}, // lost with the overflow
               {EvdevEvent{1.02, EV_SYN, SYN_DROPPED, 0}},
               {abs(ABS_MT_POSITION_X, 300, 1.02), true},
               {report(1.02), true},
               {abs(ABS_MT_POSITION_X, 400, 1.03)},
               {report(1.03)}});

    std::vector<input::RawGestureEvent> frames;
    EXPECT_TRUE(reader.drain(frames, 9.0));
    EXPECT_EQ(fake.wrongModeReads(), 0);
    // Three reports give three frames. The x of 200 had no report before the overflow and is
    // replaced by 300, so it appears in none.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_DOUBLE_EQ(frames[1].touches[0].x, 0.3);
    EXPECT_EQ(frames[1].timestamp, 1.02);
    EXPECT_DOUBLE_EQ(frames[2].touches[0].x, 0.4);

    fake.disconnect();
    frames.clear();
    // The answer is false once the device is gone, yet the list still receives a last frame that
    // the caller has to deliver.
    EXPECT_FALSE(reader.drain(frames, 9.0));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].touches[0].phase, TouchPhase::cancelled);
    // A disconnect brings no event time, so this frame takes the one given to drain, while frames
    // from reports keep their own, such as 1.02.
    EXPECT_EQ(frames[0].timestamp, 9.0);
}

} // namespace
} // namespace velmora::live
