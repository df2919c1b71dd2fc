/*
 * Feeds hand-made contact frames to the pinch classifier and checks the samples it returns and the
 * state it is left in. Four or five active fingers make a candidate, whose landing spread is the
 * base for later ratios. Once the spread has changed enough, a session begins, reports changes,
 * and ends when a finger lifts or is cancelled by a frame that does not fit. Suppression silences
 * the classifier until the contacts have ended or an interruption arrives. State carries over from
 * frame to frame, so the order and the time stamps of the calls matter in each test.
 */
#include "input/FourContactClassifier.h"
#include "GestureTesting.h"

#include <gtest/gtest.h>

namespace velmora::input {
namespace {

using testing::restingThumb;
using testing::ring;

// The default device matches the one used for interruptions, so a test names a device only when it
// wants to switch.
ContactFrame frame(double timestamp, std::vector<TouchPoint> touches,
                   const std::string& device = "7") {
    return ContactFrame{device, timestamp, std::move(touches), ContactFrame::Kind::contacts};
}

ContactFrame interrupted(double timestamp) {
    return ContactFrame{"7", timestamp, {}, ContactFrame::Kind::interrupted};
}

std::vector<TouchPoint> with(std::vector<TouchPoint> points, const TouchPoint& extra) {
    points.push_back(extra);
    return points;
}

// Lands four fingers with spread 0.2 and closes them by 10 %: an active inward session.
GestureSample beginInward(FourContactClassifier& classifier, int fingers = 4) {
    EXPECT_TRUE(classifier.process(frame(1.0, ring(fingers, 0.2, TouchPhase::began))).empty());
    const auto samples = classifier.process(frame(1.01, ring(fingers, 0.18)));
    EXPECT_EQ(samples.size(), 1u);
    // The expectation above does not stop the test, so an empty result gives a default sample
    // instead of reading the front of an empty vector.
    return samples.empty() ? GestureSample{} : samples.front();
}

TEST(FourContactClassifierTest, ClosingStartsAnInwardSessionOnlyPastTheThreshold) {
    FourContactClassifier classifier;
    EXPECT_TRUE(classifier.process(frame(1.0, ring(4, 0.2, TouchPhase::began))).empty());
    EXPECT_TRUE(classifier.process(frame(1.01, ring(4, 0.186))).empty()) << "7 % is not enough";
    ASSERT_TRUE(std::holds_alternative<FourContactClassifier::Candidate>(classifier.state()));

    const auto samples = classifier.process(frame(1.02, ring(4, 0.18)));
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].phase, GesturePhase::began);
    EXPECT_EQ(samples[0].direction, PinchDirection::inward);
    // The first sample marks the origin. The 10 % of closing that was needed to activate is not
    // reported as progress.
    EXPECT_EQ(samples[0].progressDelta, 0);
    EXPECT_EQ(samples[0].velocity, 0);
    EXPECT_EQ(samples[0].timestamp, 1.02);

    // Closing further: progress is cumulative from activation, scaled by 0.35.
    const auto changed = classifier.process(frame(1.03, ring(4, 0.11)));
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].sessionID, samples[0].sessionID);
    EXPECT_EQ(changed[0].phase, GesturePhase::changed);
    // A spread of 0.11 out of 0.2 is 45 % closed. Less the 10 % at activation that leaves 0.35, so
    // progress is 1.0, and over 0.01 seconds the velocity is 100.
    EXPECT_NEAR(changed[0].progressDelta, (0.45 - 0.10) / 0.35, 1e-9);
    EXPECT_NEAR(changed[0].velocity, changed[0].progressDelta / 0.01, 1e-6);
}

TEST(FourContactClassifierTest, SpreadingFiveFingersGivesAnOutwardSessionOfNegativeProgress) {
    FourContactClassifier classifier;
    classifier.process(frame(1.0, ring(5, 0.2, TouchPhase::began)));
    const auto began = classifier.process(frame(1.01, ring(5, 0.22)));
    ASSERT_EQ(began.size(), 1u);
    EXPECT_EQ(began[0].direction, PinchDirection::outward);

    const auto changed = classifier.process(frame(1.02, ring(5, 0.25)));
    ASSERT_EQ(changed.size(), 1u);
    // Spreading to 0.25 is a closing of -0.25. Taking off the -0.10 at activation leaves -0.15, or
    // about -0.43 after scaling, so the sign carries the direction.
    EXPECT_NEAR(changed[0].progressDelta, (-0.25 + 0.10) / 0.35, 1e-9);
    EXPECT_EQ(changed[0].direction, PinchDirection::outward);
}

TEST(FourContactClassifierTest, OnlyFourOrFiveActiveFingersMakeACandidate) {
    struct Case {
        const char* name;
        std::vector<TouchPoint> landing;
        bool candidate;
    };
    // A resting thumb is left out of the count: three fingers stay three and four stay four. Four
    // fingers on one point have a spread of zero, which gives no base for a ratio.
    const Case cases[] = {
        {"three", ring(3, 0.2), false},
        {"six", ring(6, 0.2), false},
        {"three and a resting thumb", with(ring(3, 0.2), restingThumb()), false},
        {"four and a resting thumb", with(ring(4, 0.2), restingThumb()), true},
        {"four on one point", ring(4, 0.0), false},
    };
    for (const Case& c : cases) {
        FourContactClassifier classifier;
        classifier.process(frame(1.0, c.landing));
        EXPECT_EQ(std::holds_alternative<FourContactClassifier::Candidate>(classifier.state()),
                  c.candidate)
            << c.name;
    }
}

TEST(FourContactClassifierTest, AChangedFingerSetOrDeviceRestartsACandidateFromThatFrame) {
    FourContactClassifier classifier;
    classifier.process(frame(1.0, ring(4, 0.2, TouchPhase::began)));
    // A fifth finger lands: a new five-finger candidate with its own landing spread.
    classifier.process(frame(1.01, ring(5, 0.19)));
    // The pointer leads into the classifier's current state, so it has to be fetched again after a
    // further frame, as is done below for the second device.
    const auto* candidate = std::get_if<FourContactClassifier::Candidate>(&classifier.state());
    ASSERT_NE(candidate, nullptr);
    EXPECT_EQ(candidate->ids.size(), 5u);
    // Measured from the frame in which the fifth finger landed; the earlier 0.2 no longer counts.
    EXPECT_NEAR(candidate->radius0, 0.19, 1e-12);

    // Another trackpad: starts over from its frame.
    classifier.process(frame(1.02, ring(5, 0.3), "8"));
    candidate = std::get_if<FourContactClassifier::Candidate>(&classifier.state());
    ASSERT_NE(candidate, nullptr);
    EXPECT_EQ(candidate->deviceID, "8");
    EXPECT_NEAR(candidate->radius0, 0.3, 1e-12);
}

TEST(FourContactClassifierTest, InconsistentFramesCancelAnActiveSession) {
    struct Case {
        const char* name;
        ContactFrame frame;
    };
    auto cancelledContact = ring(4, 0.17);
    cancelledContact[2].phase = TouchPhase::cancelled;
    auto nonFinite = ring(4, 0.17);
    nonFinite[0].x = std::nan("");
    // The last accepted frame before each of these is at 1.02. The backwards case uses 1.015,
    // which is later than the activation at 1.01, so it is caught only by comparing with the
    // latest frame and not with the start.
    const Case cases[] = {
        {"a fifth finger", frame(1.03, ring(5, 0.17))},
        {"a finger comes to rest", frame(1.03,
                                         [] {
                                             auto points = ring(4, 0.17);
                                             points[3].resting = true;
                                             return points;
                                         }())},
        {"another device", frame(1.03, ring(4, 0.17), "8")},
        {"time runs backwards", frame(1.015, ring(4, 0.17))},
        {"a cancelled contact", frame(1.03, cancelledContact)},
        {"a position that is not finite", frame(1.03, nonFinite)},
        {"a time stamp that is not finite", frame(INFINITY, ring(4, 0.17))},
        {"an interruption", interrupted(1.03)},
    };
    for (const Case& c : cases) {
        FourContactClassifier classifier;
        const GestureSample began = beginInward(classifier);
        // Moves the session on to (0.20 - 0.10) / 0.35, about 0.29, so that the cancelled sample
        // has a progress other than zero to repeat.
        const auto changed = classifier.process(frame(1.02, ring(4, 0.16)));
        ASSERT_EQ(changed.size(), 1u) << c.name;

        const auto samples = classifier.process(c.frame);
        ASSERT_EQ(samples.size(), 1u) << c.name;
        EXPECT_EQ(samples[0].phase, GesturePhase::cancelled) << c.name;
        EXPECT_EQ(samples[0].sessionID, began.sessionID) << c.name;
        EXPECT_EQ(samples[0].progressDelta, changed[0].progressDelta) << c.name;
        EXPECT_EQ(samples[0].velocity, 0) << c.name;
        // The rejected frame adds nothing to the sample, not even its time. Taking the time over
        // would pass on the infinite or backwards stamp that caused the cancellation.
        EXPECT_EQ(samples[0].timestamp, 1.02) << c.name << ": the last accepted time";
        EXPECT_FALSE(classifier.hasActiveSession()) << c.name;
        ASSERT_TRUE(classifier.finishedShape().has_value()) << c.name;
        EXPECT_EQ(classifier.finishedShape()->ending, GesturePhase::cancelled) << c.name;
    }
}

TEST(FourContactClassifierTest, LiftingAPinchFingerEndsWithTheLastProgressAndVelocity) {
    FourContactClassifier classifier;
    beginInward(classifier);
    const auto changed = classifier.process(frame(1.02, ring(4, 0.16)));
    ASSERT_EQ(changed.size(), 1u);

    // A spread of 0.10 would be 50 % closed, far beyond the 20 % of the frame before, so counting
    // this frame would show in the progress.
    auto lifting = ring(4, 0.10); // where the fingers went does not count once one lifts
    lifting[1].phase = TouchPhase::ended;
    const auto ended = classifier.process(frame(1.05, lifting));
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].phase, GesturePhase::ended);
    // The end takes its time from the lifting frame, but progress and velocity from the last
    // change. A cancelled session reports a velocity of zero instead.
    EXPECT_EQ(ended[0].timestamp, 1.05);
    EXPECT_EQ(ended[0].progressDelta, changed[0].progressDelta);
    EXPECT_EQ(ended[0].velocity, changed[0].velocity);
    ASSERT_TRUE(classifier.finishedShape().has_value());
    EXPECT_EQ(classifier.finishedShape()->ending, GesturePhase::ended);
    // The last changed frame had a spread of 0.16, and 1 - 0.16 / 0.2 = 0.2.
    EXPECT_NEAR(classifier.finishedShape()->dEnd, 0.2, 1e-9) << "from the last changed frame";
    // Runs from the landing at 1.0 to the last change at 1.02, leaving out the activation at 1.01
    // and the lift at 1.05.
    EXPECT_NEAR(classifier.finishedShape()->duration, 0.02, 1e-12);
}

TEST(FourContactClassifierTest, ASameTimeFrameMovesProgressButKeepsVelocity) {
    FourContactClassifier classifier;
    beginInward(classifier);
    const auto first = classifier.process(frame(1.02, ring(4, 0.16)));
    // No time has passed since the previous frame, so a new velocity would mean dividing by zero.
    // Equal times are accepted, unlike times that run backwards.
    const auto second = classifier.process(frame(1.02, ring(4, 0.15)));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_GT(second[0].progressDelta, first[0].progressDelta);
    EXPECT_EQ(second[0].velocity, first[0].velocity);
}

TEST(FourContactClassifierTest, FramesWithoutContactsChangeNothing) {
    FourContactClassifier classifier;
    beginInward(classifier);
    // An empty frame does not count as a lift. A session ends on a contact whose phase says so,
    // not on contacts that are missing.
    EXPECT_TRUE(classifier.process(frame(1.02, {})).empty());
    EXPECT_TRUE(classifier.hasActiveSession());
}

TEST(FourContactClassifierTest, SuppressionHoldsUntilNoActiveContactIsLeft) {
    FourContactClassifier classifier;
    beginInward(classifier);
    // The cancellation comes back from the call itself, so the caller has to deliver it; the
    // frames that follow return nothing.
    const auto cancelled = classifier.suppress();
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0].phase, GesturePhase::cancelled);

    // Neither the same fingers moving on nor a new landing gets through while the suppression
    // holds.
    EXPECT_TRUE(classifier.process(frame(1.1, ring(4, 0.15))).empty());
    EXPECT_TRUE(
        classifier.process(frame(1.2, ring(4, 0.3, TouchPhase::began, 0.5, 0.5, 10))).empty());
    EXPECT_TRUE(classifier.process(frame(1.3, {})).empty()) << "no contacts at all: still quiet";
    EXPECT_TRUE(classifier.isSuppressed());
    EXPECT_TRUE(std::holds_alternative<FourContactClassifier::Idle>(classifier.state()));

    // This frame has contacts, but all of them have ended, and that is what lifts the suppression.
    // The next landing can then become a candidate again.
    classifier.process(frame(1.4, ring(4, 0.3, TouchPhase::ended, 0.5, 0.5, 10)));
    EXPECT_FALSE(classifier.isSuppressed());
    classifier.process(frame(1.5, ring(4, 0.2, TouchPhase::began, 0.5, 0.5, 20)));
    EXPECT_TRUE(std::holds_alternative<FourContactClassifier::Candidate>(classifier.state()));
}

TEST(FourContactClassifierTest, AnInterruptionClearsASuppression) {
    FourContactClassifier classifier;
    classifier.suppress();
    // There was no session when suppress was called, so the interruption has nothing to cancel and
    // returns no sample; it just resets the suppression.
    EXPECT_TRUE(classifier.process(interrupted(1.0)).empty());
    EXPECT_FALSE(classifier.isSuppressed());
}

} // namespace
} // namespace velmora::input
