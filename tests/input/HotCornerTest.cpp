/*
 * Tests the hot corner from the geometry up to the monitors. The detector decides from a pointer
 * position, the screens and a time whether the corner fires, and it stays disarmed until the
 * pointer leaves. The entry feeds it from pointer monitors and calls a trigger handler. The last
 * test covers the separate question of whether the system settings already use a corner.
 * Coordinates have their origin at the bottom left, so the top right of the 1440 by 900 screen is
 * (1440, 900).
 */
#include "input/HotCornerDetector.h"
#include "input/HotCornerEntry.h"
#include "input/SystemHotCornerReader.h"
#include "EntryTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace velmora::input {
namespace {

using core::ScreenCorner;

const std::vector<base::Rect> kOneScreen = {base::Rect::make(0, 0, 1440, 900)};

// The reach is one point on both axes with the limit included: 1439 fires and 1438 does not. A NaN
// coordinate must not fire.
TEST(HotCornerDetectorTest, OnePointIsTheReachOfTheCorner) {
    struct Case {
        base::Point point;
        bool fires;
    };
    const std::vector<Case> cases = {
        {{1440, 900}, true},  {{1439.5, 899}, true}, {{1439, 900}, true},
        {{1438, 900}, false}, {{1440, 898}, false},  {{1440.5, 900}, true}, // within a point off the screen
        {{1442, 900}, false}, {{NAN, 900}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y);
        // A detector disarms when it fires, so each case gets a new one; a shared one would let
        // one case decide the next.
        HotCornerDetector detector(ScreenCorner::topRight);
        EXPECT_EQ(detector.update(c.point, kOneScreen, 10), c.fires);
    }
}

// At 10.05 the pointer has not left the corner, so nothing fires. Leaving at 10.08 arms the
// detector again, but the arrival at 10.1 is just 0.1 s after the last firing and is held back
// without disarming. At 10.25 enough time has passed. At 11.0 the interval is long over, yet the
// pointer never left, so it stays quiet.
TEST(HotCornerDetectorTest, FiresOncePerArrivalAndNotTwiceWithinTheInterval) {
    HotCornerDetector detector(ScreenCorner::topRight);
    EXPECT_TRUE(detector.update({1440, 900}, kOneScreen, 10.0));
    EXPECT_FALSE(detector.update({1439.5, 900}, kOneScreen, 10.05));
    EXPECT_FALSE(detector.update({1000, 500}, kOneScreen, 10.08));
    EXPECT_FALSE(detector.update({1440, 900}, kOneScreen, 10.1));
    // Still armed: the first movement in the corner once the interval has passed fires.
    EXPECT_TRUE(detector.update({1440, 900}, kOneScreen, 10.25));
    EXPECT_FALSE(detector.update({1440, 900}, kOneScreen, 11.0));
}

TEST(HotCornerDetectorTest, EachCornerIsItsScreensCornerPoint) {
    const std::vector<std::pair<ScreenCorner, base::Point>> corners = {
        {ScreenCorner::topLeft, {0, 900}},
        {ScreenCorner::topRight, {1440, 900}},
        {ScreenCorner::bottomLeft, {0, 0}},
        {ScreenCorner::bottomRight, {1440, 0}},
    };
    for (const auto& [corner, point] : corners) {
        HotCornerDetector detector(corner);
        EXPECT_TRUE(detector.update(point, kOneScreen, 1)) << core::toString(corner);
        HotCornerDetector other(corner);
        EXPECT_FALSE(other.update({720, 450}, kOneScreen, 1));
    }
}

// Both screens meet at x = 1440. Which corner a point near that edge belongs to depends on the
// screen that contains it: 1440.5 lies in the right one and 1439.5 in the left one.
TEST(HotCornerDetectorTest, SideBySideScreensEachHaveTheirOwnCorners) {
    const std::vector<base::Rect> screens = {base::Rect::make(0, 0, 1440, 900),
                                             base::Rect::make(1440, 0, 1440, 900)};
    HotCornerDetector outer(ScreenCorner::topRight);
    EXPECT_TRUE(outer.update({2880, 900}, screens, 1));
    // The inner corner seen from inside the right screen is its top left.
    HotCornerDetector innerLeftCorner(ScreenCorner::topLeft);
    EXPECT_TRUE(innerLeftCorner.update({1440.5, 899.5}, screens, 1));
    // And from inside the left screen its top right.
    HotCornerDetector innerRightCorner(ScreenCorner::topRight);
    EXPECT_TRUE(innerRightCorner.update({1439.5, 899.5}, screens, 1));
}

TEST(HotCornerDetectorTest, APointOffEveryScreenReArms) {
    HotCornerDetector detector(ScreenCorner::topRight);
    detector.update({1440, 900}, kOneScreen, 1);
    EXPECT_FALSE(detector.armed);
    EXPECT_FALSE(detector.update({5000, 5000}, kOneScreen, 1.1));
    // The flag is read directly because another arrival this soon after the firing could be held
    // back by the interval, which would hide the re-arming.
    EXPECT_TRUE(detector.armed);
}

// Runs an entry against fake monitors and a pointer that tests place by assignment. Setting
// `pointer` alone does nothing; the entry hears of it when `monitors.move` reports a movement at
// the given time.
class HotCornerEntryTest : public ::testing::Test {
protected:
    HotCornerEntryTest() {
        entry.onTrigger = [this] { ++triggers; };
    }

    // `monitors` and `pointer` come before `entry` because its environment refers to them, and
    // members are destroyed in reverse order.
    testing::PointerMonitors monitors;
    base::Point pointer = {720, 450};
    HotCornerEntry entry{HotCornerEntry::Environment{
        .makeMonitors = [this] { return monitors.make(); },
        .pointerLocation = [this] { return pointer; },
        .screens = [] { return kOneScreen; },
    }};
    int triggers = 0;
};

TEST_F(HotCornerEntryTest, MovementsIntoTheCornerTrigger) {
    entry.apply(ScreenCorner::topRight);
    monitors.move(1.0);
    EXPECT_EQ(triggers, 0);
    pointer = {1440, 900};
    monitors.move(1.1);
    EXPECT_EQ(triggers, 1);
}

// A corner takes two monitors. Applying the same one again must leave the detector disarmed, or a
// pointer resting in the corner could fire a second time. A different corner stops the old pair,
// starts a new one and begins armed.
TEST_F(HotCornerEntryTest, TheSameCornerTwiceKeepsMonitorsAndState) {
    entry.apply(ScreenCorner::topRight);
    pointer = {1440, 900};
    monitors.move(1.0);
    entry.apply(ScreenCorner::topRight);
    EXPECT_EQ(monitors.started, 2);
    EXPECT_FALSE(entry.detector()->armed);

    entry.apply(ScreenCorner::bottomLeft);
    EXPECT_EQ(monitors.started, 4);
    EXPECT_EQ(monitors.stopped, 2);
    EXPECT_TRUE(entry.detector()->armed);
    EXPECT_EQ(entry.detector()->corner, ScreenCorner::bottomLeft);
}

TEST_F(HotCornerEntryTest, RefusedMonitorsAreNotKeptAndNoCornerStopsEverything) {
    monitors.refuseSecond = true;
    entry.apply(ScreenCorner::topLeft);
    EXPECT_EQ(entry.monitorCount(), 1u);
    entry.apply(std::nullopt);
    EXPECT_EQ(entry.monitorCount(), 0u);
    EXPECT_FALSE(entry.detector().has_value());
    EXPECT_TRUE(monitors.handlers.empty());
    pointer = {0, 900};
    // Calls the entry directly, as a late movement would, with the pointer in the corner that was
    // set before. Without a detector nothing may trigger.
    entry.pointerMoved(2, pointer);
    EXPECT_EQ(triggers, 0);
}

// Action 1 leaves the corner free and action 5 occupies it, unless a non-zero modifier is set. A
// modifier of 0 counts the same as none, and settings of another corner have no influence.
TEST(SystemHotCornerReaderTest, ADockActionWithoutModifierOccupiesTheCorner) {
    struct Case {
        std::map<std::string, std::int64_t> settings;
        bool occupied;
    };
    const std::vector<Case> cases = {
        {{}, false},
        {{{"wvous-br-corner", 1}}, false},
        {{{"wvous-br-corner", 5}}, true},
        {{{"wvous-br-corner", 5}, {"wvous-br-modifier", 0}}, true},
        {{{"wvous-br-corner", 5}, {"wvous-br-modifier", 1048576}}, false},
        {{{"wvous-tl-corner", 5}}, false},
    };
    for (const Case& c : cases) {
        const auto read = [&](const std::string& key) -> std::optional<std::int64_t> {
            const auto it = c.settings.find(key);
            // The value is wrapped because std::nullopt and a plain integer have no common type
            // for the conditional.
            return it == c.settings.end() ? std::nullopt : std::optional(it->second);
        };
        EXPECT_EQ(SystemHotCornerReader::isOccupied(ScreenCorner::bottomRight, read), c.occupied);
    }
    EXPECT_FALSE(
        SystemHotCornerReader::isOccupied(ScreenCorner::topLeft, SystemHotCornerReader::readNothing));
}

} // namespace
} // namespace velmora::input
