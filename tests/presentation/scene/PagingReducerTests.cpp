/*
 * Tests two ways of turning scroll events into page turns. PageSwipeTracker follows the fingers,
 * reports an offset as they move and decides on a turn at release; ScrollPagingReducer sums the
 * travel and decides as soon as a threshold is reached. Both return a new state with their answer,
 * so the Swipe helper and turnsFor store that state before passing the next event. Times are in
 * seconds and are supplied by the tests, which makes flick speeds exact and independent of the
 * clock.
 */
#include "presentation/scene/PageSwipeTracker.h"
#include "presentation/scene/ScrollPagingReducer.h"

#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace velmora::presentation {
namespace {

using Phase = ScrollPagingReducer::ScrollEvent::Phase;
using Output = PageSwipeTracker::Output;
using scenetest::near;

// NaN compares unequal to everything, itself included, so it passes unnoticed through many range
// checks. The code under test has to look for it explicitly.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Drives a tracker over page `page` of `pageCount` pages of `width` points.
struct Swipe {
    std::int64_t page = 0;
    std::int64_t pageCount = 3;
    double width = 1512;
    PageSwipeTracker tracker;

    Output feed(Phase phase, double dx, double dy, double time) {
        PageSwipeTracker::Step step = tracker.handle(phase, dx, dy, time, page, pageCount, width);
        // The tracker is replaced after each event. Without this, the next event would start from
        // the old state and the travel so far would be lost.
        tracker = std::move(step.tracker);
        return step.output;
    }
    // A horizontal drag that starts with `first` points at time 0 and then moves `step` points
    // every 0.01 seconds, `steps` times.
    void drag(double first, double step, int steps) {
        feed(Phase::began, first, 0, 0);
        for (int i = 1; i <= steps; ++i) {
            feed(Phase::changed, step, 0, i / 100.0);
        }
    }
};

TEST(PageSwipeTrackerTest, DecidesTheAxisOnceTheTravelReachesTheSlop) {
    Swipe horizontal;
    EXPECT_EQ(horizontal.feed(Phase::began, 4, 1, 0), Output::none());
    // The 6 points gathered so far are spent on choosing the axis. The first event past that point
    // reports began, which carries no offset; offsets follow with later changes.
    EXPECT_EQ(horizontal.feed(Phase::changed, 2, 0, 0.01), Output::began());
    // Tracking from raw 6; vertical travel no longer matters.
    EXPECT_TRUE(near(horizontal.feed(Phase::changed, -20, 50, 0.02), Output::moved(-14)));

    Swipe diagonal;
    EXPECT_EQ(diagonal.feed(Phase::began, 3, 3, 0), Output::none());
    // The tie at (3, 3) has already been settled against a swipe. Were the axis still open, the
    // sums (-97, 3) would be clearly horizontal and this event would report began.
    EXPECT_EQ(diagonal.feed(Phase::changed, -100, 0, 0.01), Output::none());
    EXPECT_EQ(diagonal.feed(Phase::ended, 0, 0, 0.02), Output::none());
    // The next gesture starts afresh.
    EXPECT_EQ(diagonal.feed(Phase::began, -7, 0, 1), Output::began());

    Swipe vertical;
    EXPECT_EQ(vertical.feed(Phase::began, 1, 9, 0), Output::none());
    // Once a gesture counts as vertical, even 800 horizontal points cannot turn it into a swipe.
    EXPECT_EQ(vertical.feed(Phase::changed, -800, 0, 0.01), Output::none());

    // A change without a begin begins the gesture.
    Swipe unannounced;
    EXPECT_EQ(unannounced.feed(Phase::changed, -8, 0, 0), Output::began());
    // The offset counts from the start of the gesture, including the 8 points that began it: -8 -
    // 8 = -16.
    EXPECT_EQ(unannounced.feed(Phase::changed, -8, 0, 0.01), Output::moved(-16));
    EXPECT_EQ(unannounced.feed(Phase::none, -8, 0, 0.02), Output::none());
}

// Positive travel pulls toward the previous page and negative travel toward the next. Where that
// page is missing, travel is multiplied by 0.3, so 200 points show as 60. The offset never exceeds
// one width: 2000 points on a 1512-point page give 1512, and a width that counts as 1 limits 50
// points to 1.
struct ResistanceCase {
    std::string name;
    std::int64_t page;
    double travel;
    double width;
    double offset;
};

void PrintTo(const ResistanceCase& c, std::ostream* os) {
    *os << c.name;
}

class ResistanceTable : public ::testing::TestWithParam<ResistanceCase> {};

TEST_P(ResistanceTable, FollowsTheFingersWithResistanceAtTheEnds) {
    Swipe swipe{GetParam().page, 3, GetParam().width, {}};
    // The whole travel arrives with the first event, which answers began without an offset. A
    // second event with no movement is needed to read the offset.
    EXPECT_EQ(swipe.feed(Phase::began, GetParam().travel, 0, 0), Output::began());
    EXPECT_TRUE(near(swipe.feed(Phase::changed, 0, 0, 0.01), Output::moved(GetParam().offset)));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ResistanceTable,
    ::testing::Values(ResistanceCase{"towardNoPreviousPage", 0, 200, 1512, 60},
                      ResistanceCase{"towardTheNextPage", 0, -200, 1512, -200},
                      ResistanceCase{"towardNoNextPage", 2, -200, 1512, -60},
                      ResistanceCase{"neverPastAPage", 1, 2000, 1512, 1512},
                      ResistanceCase{"widthNotANumberCountsAsOne", 1, -50, nan, -1},
                      ResistanceCase{"infiniteWidthCountsAsOne", 1, 50, infinity, 1},
                      ResistanceCase{"widthBelowOneCountsAsOne", 1, 50, 0, 1}),
    [](const ::testing::TestParamInfo<ResistanceCase>& info) { return info.param.name; });

// Describes a drag through its first movement, its repeated step and the number of steps, followed
// by the event that ends it. In the expected output, a negative offset goes with a turn by +1,
// because pulling the content left brings in the next page.
struct ReleaseCase {
    std::string name;
    std::int64_t page;
    double first;
    double step;
    int steps;
    Phase endPhase;
    double endTime;
    Output output;
};

void PrintTo(const ReleaseCase& c, std::ostream* os) {
    *os << c.name;
}

class ReleaseTable : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(ReleaseTable, TurnsOnTravelOrFlick) {
    const ReleaseCase& c = GetParam();
    Swipe swipe{c.page, 3, 1512, {}};
    swipe.drag(c.first, c.step, c.steps);
    EXPECT_TRUE(near(swipe.feed(c.endPhase, 0, 0, c.endTime), c.output));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Releases, ReleaseTable,
    ::testing::Values(
        // Half of a 1512-point page is 756.
        ReleaseCase{"pastHalfAPage", 0, -10, -50, 15, Phase::ended, 1.0, Output::turn(1, -760)},
        ReleaseCase{"shortOfHalfAPage", 0, -10, -50, 14, Phase::ended, 1.0, Output::turn(0, -710)},
        // 100 points at 400 points per second.
        ReleaseCase{"flick", 0, -20, -4, 20, Phase::ended, 0.2, Output::turn(1, -100)},
        ReleaseCase{"flickBack", 1, 20, 4, 20, Phase::ended, 0.2, Output::turn(-1, 100)},
        // Fast, 500 points per second, but 11 points is below the flick's least travel.
        ReleaseCase{"flickTooShort", 0, -6, -5, 1, Phase::ended, 0.01, Output::turn(0, -11)},
        ReleaseCase{"shortestFlick", 0, -7, -5, 2, Phase::ended, 0.02, Output::turn(1, -17)},
        // 100 points at 200 points per second: too slow.
        ReleaseCase{"tooSlow", 0, -20, -2, 40, Phase::ended, 0.4, Output::turn(0, -100)},
        // The fingers rested 0.1 seconds before lifting.
        ReleaseCase{"restedBeforeLifting", 0, -20, -4, 20, Phase::ended, 0.3,
                    Output::turn(0, -100)},
        ReleaseCase{"cancelledSlidesBack", 0, -10, -50, 15, Phase::cancelled, 1.0,
                    Output::turn(0, -760)},
        // A turn toward a missing page settles back.
        ReleaseCase{"pastTheLastPage", 2, -10, -100, 30, Phase::ended, 1.0,
                    Output::turn(0, -903)}),
    [](const ::testing::TestParamInfo<ReleaseCase>& info) { return info.param.name; });
// clang-format on

TEST(PageSwipeTrackerTest, EventsThatAreNotNumbersChangeNothing) {
    Swipe swipe;
    swipe.drag(-10, -10, 3);
    const PageSwipeTracker before = swipe.tracker;
    EXPECT_EQ(swipe.feed(Phase::changed, nan, 0, 0.04), Output::none());
    // The infinity sits in the vertical part of an ended event. The event is still dropped whole,
    // so the gesture stays open and the tracker compares equal to its earlier copy.
    EXPECT_EQ(swipe.feed(Phase::ended, 0, infinity, 0.04), Output::none());
    EXPECT_EQ(swipe.tracker, before);
}

TEST(PageSwipeTrackerTest, EndWithoutAHorizontalSwipeDoesNothing) {
    Swipe swipe;
    EXPECT_EQ(swipe.feed(Phase::ended, 0, 0, 0), Output::none());
    swipe.feed(Phase::began, 2, 0, 0);
    // Two points are too few to choose an axis, so no swipe was announced and there is nothing to
    // slide back.
    EXPECT_EQ(swipe.feed(Phase::cancelled, 0, 0, 0.01), Output::none());
    EXPECT_EQ(swipe.feed(Phase::changed, 3, 0, 0.02), Output::none());
}

using Event = ScrollPagingReducer::ScrollEvent;

// The last field marks momentum, the scrolling that continues after the fingers lift. The helpers
// set it to false; the momentum case writes its event out in full to set it to true.
Event began(double dx, double dy) {
    return {Phase::began, dx, dy, false};
}
Event changed(double dx, double dy) {
    return {Phase::changed, dx, dy, false};
}
Event ended() {
    return {Phase::ended, 0, 0, false};
}

// The turns the reducer decides for `events`, one entry per event.
std::vector<std::optional<int>> turnsFor(const std::vector<Event>& events) {
    // The threshold is 120 points, which the tables depend on: 50 + 50 = 100 decides nothing, and
    // another 30 brings the sum to 130 and turns.
    ScrollPagingReducer reducer(120);
    std::vector<std::optional<int>> turns;
    for (const Event& event : events) {
        ScrollPagingReducer::Step step = reducer.handle(event);
        // Carries the running sum and the decision already made into the next event, which is how
        // a second turn within one gesture is held back.
        reducer = step.reducer;
        turns.push_back(step.turn);
    }
    return turns;
}

// Turns must have one entry for each event, with no value where nothing is decided. A positive sum
// gives 1 and a negative one -1, the opposite of the sign relation in PageSwipeTracker's output.
struct ScrollCase {
    std::string name;
    std::vector<Event> events;
    std::vector<std::optional<int>> turns;
};

void PrintTo(const ScrollCase& c, std::ostream* os) {
    *os << c.name;
}

class ScrollTable : public ::testing::TestWithParam<ScrollCase> {};

// Travel must be larger horizontally than vertically, so (-150, 150) does not turn. An event with
// a non-finite part is dropped whole: had the 100 beside the infinity counted, the sum of 230
// would still turn at the last event, but a NaN kept in the sum would block it.
TEST_P(ScrollTable, DecidesAtMostOneTurnPerGesture) {
    EXPECT_EQ(turnsFor(GetParam().events), GetParam().turns);
}

constexpr std::optional<int> no = std::nullopt;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Gestures, ScrollTable,
    ::testing::Values(
        ScrollCase{"turnsOnceTheSumReachesTheThreshold",
                   {began(0, 0), changed(50, 5), changed(50, 5), changed(30, 0), changed(100, 0)},
                   {no, no, no, 1, no}},
        ScrollCase{"verticalDominates", {began(0, 0), changed(-100, 130)}, {no, no}},
        ScrollCase{"equalAxesDoNotTurn", {began(0, 0), changed(-150, 150)}, {no, no}},
        // Coming back through zero after a turn is still the same gesture.
        ScrollCase{"backThroughZeroStaysDecided",
                   {began(0, 0), changed(130, 0), changed(-130, 0), changed(-130, 0)},
                   {no, 1, no, no}},
        ScrollCase{"nextGestureTurnsAgain",
                   {began(0, 0), changed(130, 0), ended(), began(-10, 0), changed(-140, 0)},
                   {no, 1, no, no, -1}},
        ScrollCase{"changeWithoutABegin", {changed(-150, 0), changed(-150, 0)}, {-1, no}},
        ScrollCase{"beginAloneNeverTurns", {began(500, 0), began(500, 0)}, {no, no}},
        ScrollCase{"momentumIsIgnored",
                   {began(0, 0), {Phase::changed, 200, 0, true}, changed(100, 0)},
                   {no, no, no}},
        ScrollCase{"notANumberIsIgnored",
                   {began(0, 0), changed(nan, 0), changed(100, infinity), changed(130, 0)},
                   {no, no, no, 1}},
        ScrollCase{"phaselessEventsAreIgnored",
                   {{Phase::none, 200, 0, false}, {Phase::none, 200, 0, false}}, {no, no}}),
    [](const ::testing::TestParamInfo<ScrollCase>& info) { return info.param.name; });
// clang-format on

} // namespace
} // namespace velmora::presentation
