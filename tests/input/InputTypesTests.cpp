/*
 * Tests small input types. Touch activity is fed frame by frame and keeps the current number of
 * touching fingers along with the time of the last frame that had at least four. The other tests
 * pin down the text forms of phases and directions and the key under which a shortcut is stored.
 */
#include "input/GesturePhase.h"
#include "input/GlobalShortcut.h"
#include "input/PinchDirection.h"
#include "input/TouchActivity.h"

#include <gtest/gtest.h>

namespace velmora::input {
namespace {

// Sets what the counting tests vary; position and device keep their defaults.
RawGestureTouch touch(std::int64_t id, TouchPhase phase, bool resting = false) {
    RawGestureTouch result;
    result.id = id;
    result.phase = phase;
    result.resting = resting;
    return result;
}

TEST(TouchActivityTest, CountsTouchingNonRestingContactsAndStampsFourOrMore) {
    TouchActivity activity;
    EXPECT_EQ(activity.touchingCount, 0);
    EXPECT_FALSE(activity.lastMultiContactTime.has_value());

    // Four fingers moving and a resting thumb: the thumb does not count.
    activity.record({10.5,
                     {touch(1, TouchPhase::began), touch(2, TouchPhase::moved),
                      touch(3, TouchPhase::stationary), touch(4, TouchPhase::moved),
                      touch(5, TouchPhase::moved, true)}});
    // Five contacts are down and one is resting, which leaves four, just enough to stamp 10.5. A
    // stationary finger counts as touching.
    EXPECT_EQ(activity.touchingCount, 4);
    EXPECT_EQ(activity.lastMultiContactTime, 10.5);

    // Three touching fingers and two lifting ones: the count follows, the time stays.
    activity.record(
        {11.0,
         {touch(1, TouchPhase::moved), touch(2, TouchPhase::moved), touch(3, TouchPhase::moved),
          touch(4, TouchPhase::ended), touch(5, TouchPhase::cancelled)}});
    EXPECT_EQ(activity.touchingCount, 3);
    // Ended and cancelled contacts are still listed in the frame but no longer touch. Three is
    // below the limit, so the earlier time must survive, as it does for the empty frame below.
    EXPECT_EQ(activity.lastMultiContactTime, 10.5);

    activity.record({12.0, {}});
    EXPECT_EQ(activity.touchingCount, 0);
    EXPECT_EQ(activity.lastMultiContactTime, 10.5);
}

TEST(InputTextFormsTest, RoundTripAndRejectUnknownText) {
    // Goes through the full list of values, so a phase added to that list is checked without a
    // change here.
    for (const GesturePhase phase : allGesturePhases()) {
        EXPECT_EQ(gesturePhaseFromString(toString(phase)), phase);
    }
    for (const PinchDirection direction : allPinchDirections()) {
        EXPECT_EQ(pinchDirectionFromString(toString(direction)), direction);
    }
    EXPECT_EQ(toString(GesturePhase::cancelled), "cancelled");
    EXPECT_EQ(toString(PinchDirection::outward), "outward");
    // Matching is exact: another case or a shortened word is rejected and not mapped to the
    // nearest value.
    EXPECT_FALSE(gesturePhaseFromString("Began").has_value());
    EXPECT_FALSE(gesturePhaseFromString("").has_value());
    EXPECT_FALSE(pinchDirectionFromString("in").has_value());
}

TEST(GlobalShortcutTest, KeyIsTheComponentPrefixAndTheName) {
    // Stored shortcuts are found by this exact key, so a different prefix would look somewhere
    // else.
    EXPECT_EQ(GlobalShortcut::userDefaultsKey(GlobalShortcut::toggleLauncher),
              "KeyboardShortcuts_toggleLauncher");
}

} // namespace
} // namespace velmora::input
