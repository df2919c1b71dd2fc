/*
 * Checks the summary a finished four-finger session leaves behind: its geometry, duration, ending
 * and log text. Most tests feed frames built from rings of touch points through a classifier and
 * take the finished shape afterwards. Two skip the classifier's frame handling, one by filling a
 * session by hand and one by filling the summary itself. A shape exists once the session has ended
 * or been cancelled, so the fingers must be lifted, or a fifth one added, before it is taken.
 */
#include "GestureTesting.h"
#include "input/FourContactClassifier.h"

#include <gtest/gtest.h>

namespace velmora::input {
namespace {

using testing::ring;

ContactFrame frame(double timestamp, std::vector<TouchPoint> touches) {
    return ContactFrame{"7", timestamp, std::move(touches), ContactFrame::Kind::contacts};
}

// Takes the points by value, so the caller's ring stays as it was. One offset for every point
// moves the centre and leaves the spread unchanged.
std::vector<TouchPoint> shifted(std::vector<TouchPoint> points, double dx, double dy) {
    for (TouchPoint& point : points) {
        point.x += dx;
        point.y += dy;
    }
    return points;
}

// Runs `frames` through a classifier, then lifts the fingers, and answers the summary.
GestureShapeSummary summaryOf(const std::vector<ContactFrame>& frames) {
    // `frames` must not be empty, because the lift is built from its last frame. The fingers lift
    // where they last were, 0.01 s later, so the lift adds no movement of its own.
    FourContactClassifier classifier;
    for (const ContactFrame& f : frames) {
        classifier.process(f);
    }
    auto lifted = frames.back().touches;
    for (TouchPoint& point : lifted) {
        point.phase = TouchPhase::ended;
    }
    classifier.process(frame(frames.back().timestamp + 0.01, lifted));
    const auto shape = classifier.takeFinishedShape();
    EXPECT_TRUE(shape.has_value());
    // EXPECT_TRUE does not stop the test, so a missing shape is replaced by a default one that
    // callers can still read.
    return shape.value_or(GestureShapeSummary{});
}

// The spread falls from 0.2 to 0.12, so dActivation is (0.2 - 0.12) / 0.2 = 0.4. The four
// movements point at the centre and cancel out, which leaves coherence and centroid shift at zero.
TEST(GestureShapeSummaryTest, ASymmetricCloseConvergesEveryFingerWithNoCoherence) {
    const auto shape =
        summaryOf({frame(1.0, ring(4, 0.2, TouchPhase::began)), frame(1.05, ring(4, 0.12))});
    EXPECT_EQ(shape.contactCount, 4);
    EXPECT_EQ(shape.convergingCount, 4);
    EXPECT_NEAR(shape.coherence, 0, 1e-9);
    EXPECT_NEAR(shape.centroidShift, 0, 1e-9);
    EXPECT_NEAR(shape.dActivation, 0.4, 1e-9);
    EXPECT_EQ(shape.ending, GesturePhase::ended);
    EXPECT_NE(shape.logLine().find(" converging=4/4 "), std::string::npos) << shape.logLine();
}

TEST(GestureShapeSummaryTest, ASlidingHandIsCoherentAndShiftsByTheSlide) {
    // Closing by 10 % activates; the hand then slides 0.1 to the right at the same spread.
    const auto shape =
        summaryOf({frame(1.0, ring(4, 0.2, TouchPhase::began)), frame(1.02, ring(4, 0.18)),
                   frame(1.04, shifted(ring(4, 0.2), 0.1, 0))});
    EXPECT_NEAR(shape.coherence, 1, 1e-9);
    EXPECT_NEAR(shape.centroidShift, 0.1, 1e-9);
    EXPECT_NEAR(shape.dEnd, 0, 1e-9);
}

TEST(GestureShapeSummaryTest, ACancelledSessionLastsFromLandingToItsLastAcceptedFrame) {
    FourContactClassifier classifier;
    classifier.process(frame(1.0, ring(4, 0.2, TouchPhase::began)));
    classifier.process(frame(1.03, ring(4, 0.18)));
    classifier.process(frame(1.06, ring(5, 0.18))); // a fifth finger cancels it
    const auto shape = classifier.takeFinishedShape();
    ASSERT_TRUE(shape.has_value());
    EXPECT_EQ(shape->ending, GesturePhase::cancelled);
    // Landing at 1.0 and the last four-finger frame at 1.03 give 0.03 s; the cancelling frame at
    // 1.06 does not count.
    EXPECT_NEAR(shape->duration, 0.03, 1e-12);
    EXPECT_FALSE(classifier.takeFinishedShape().has_value()) << "handed over once";
}

TEST(GestureShapeSummaryTest, FingersThatDidNotMoveHaveNoCoherence) {
    FourContactClassifier::Session session;
    session.ids = {1, 2, 3, 4};
    session.shape.start = ring(4, 0.2);
    session.shape.end = session.shape.start;
    const auto shape = FourContactClassifier::makeShape(session, GesturePhase::cancelled);
    // An exact comparison also fails on NaN, so a total movement of zero must not end up as 0 / 0.
    EXPECT_EQ(shape.coherence, 0);
    EXPECT_EQ(shape.convergingCount, 0);
}

// Two roundings meet here. 0.125 is an exact binary tie and prints as 0.12, the even digit, while
// 0.0125 s is 12.5 ms and must become 13. 0.0124 s is 12.4 ms and stays at 12.
TEST(GestureShapeSummaryTest, LogLineHasFixedDecimalsAndRoundsMillisecondsHalfUp) {
    GestureShapeSummary shape;
    shape.contactCount = 5;
    shape.direction = PinchDirection::outward;
    shape.dActivation = -0.1;
    shape.dEnd = -0.3456;
    shape.radius0 = 0.2;
    shape.centroidShift = 0.0125;
    shape.coherence = 0.125;
    shape.convergingCount = 1;
    shape.restingSeen = 2;
    shape.duration = 0.0125;
    shape.ending = GesturePhase::cancelled;
    EXPECT_EQ(shape.logLine(),
              "gestureShape contacts=5 dir=outward dAct=-0.100 dEnd=-0.346 r0=0.200 shift=0.013 "
              "coherence=0.12 converging=1/5 resting=2 durMs=13 end=cancelled");
    shape.duration = 0.0124;
    EXPECT_NE(shape.logLine().find(" durMs=12 "), std::string::npos);
}

} // namespace
} // namespace velmora::input
