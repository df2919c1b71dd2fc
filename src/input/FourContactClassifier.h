#pragma once

#include "base/Uuid.h"
#include "input/ContactFrame.h"
#include "input/GestureSample.h"
#include "input/GestureShapeSummary.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace velmora::input {

// Recognises a pinch of four or five fingers and turns it into a session of samples: `began`
// once the spread of the fingers (their mean distance from their centre) has changed by 8 % of
// the spread they landed with, one `changed` per later frame, then `ended` or `cancelled`.
// Every inconsistency of the input ends a session with `cancelled`. Main thread only.
class FourContactClassifier {
public:
    // How many active contacts may start a candidate.
    static constexpr int minimumContacts = 4;
    static constexpr int maximumContacts = 5;
    // A candidate becomes a session when |contraction| reaches this.
    static constexpr double activationThreshold = 0.08;
    // progress = (contraction - contraction at activation) / progressScale.
    static constexpr double progressScale = 0.35;

    // The contacts at the start and at the latest frame of a candidate or session.
    struct ShapeTracking {
        std::vector<TouchPoint> start; // active contacts of the landing frame, by id
        double startTimestamp = 0;
        std::vector<TouchPoint> end; // active contacts of the latest accepted frame, by id
        double endTimestamp = 0;
        double dEnd = 0;     // contraction of the latest accepted frame (0 while a candidate)
        int restingSeen = 0; // most resting contacts in one frame so far
    };

    // Fingers that have landed but not yet moved enough to count as a pinch.
    struct Candidate {
        std::string deviceID = "unknown";
        std::vector<std::int64_t> ids = {}; // in the order of the landing frame
        double radius0 = 0;                 // the landing spread
        double lastTimestamp = 0;
        ShapeTracking shape = {};
    };

    // A pinch being recognised.
    struct Session {
        base::Uuid sessionID = {};
        std::string deviceID = "unknown";
        std::vector<std::int64_t> ids = {};
        double radius0 = 0;
        double dActivation = 0; // contraction at the activating frame
        PinchDirection direction = PinchDirection::inward;
        double lastDelta = 0;    // progress of the latest sample
        double lastVelocity = 0; // velocity of the latest sample
        double lastTimestamp = 0;
        ShapeTracking shape = {};
    };

    struct Idle {};
    using State = std::variant<Idle, Candidate, Session>;

    FourContactClassifier() = default;
    FourContactClassifier(const FourContactClassifier&) = delete;
    FourContactClassifier& operator=(const FourContactClassifier&) = delete;

    // Takes one frame; gives no sample or one.
    std::vector<GestureSample> process(const ContactFrame& frame);
    // The `cancelled` sample that would end the active session now; none without one.
    // Changes nothing.
    std::vector<GestureSample> cancelSamples() const;
    // Returns to idle, keeping the summary of an active session as cancelled; gives `emitted`
    // back unchanged.
    std::vector<GestureSample> terminate(std::vector<GestureSample> emitted);
    // Idle, not suppressed, no finished summary.
    void reset();
    // Cancels and terminates, then ignores contact frames until no active contact is left;
    // gives the cancellation samples.
    std::vector<GestureSample> suppress();
    // Hands over the summary of the session that finished last, once.
    std::optional<GestureShapeSummary> takeFinishedShape();

    const State& state() const { return state_; }
    // Whether a session is active (not idle, not a candidate).
    bool hasActiveSession() const { return std::holds_alternative<Session>(state_); }
    const std::optional<GestureShapeSummary>& finishedShape() const { return finishedShape_; }
    bool isSuppressed() const { return isSuppressed_; }

    // The summary of `session` ending with `ending`.
    static GestureShapeSummary makeShape(const Session& session, GesturePhase ending);

private:
    std::vector<GestureSample> processIdle(const ContactFrame& frame,
                                           const std::vector<TouchPoint>& active);
    std::vector<GestureSample> processCandidate(const ContactFrame& frame,
                                                const std::vector<TouchPoint>& active);
    std::vector<GestureSample> processActive(const ContactFrame& frame,
                                             const std::vector<TouchPoint>& active);
    std::vector<GestureSample> cancelAndTerminate();
    std::vector<GestureSample> finishNormally(double timestamp);

    State state_ = Idle{};
    std::optional<GestureShapeSummary> finishedShape_ = std::nullopt;
    bool isSuppressed_ = false;
};

} // namespace velmora::input
