/*
 * Turns contact frames into the samples of a pinch with a machine of three states. Idle accepts a
 * frame with a suitable number of active contacts and makes it a candidate, whose mean distance
 * from the centroid becomes the reference radius. Once that radius has changed enough, the
 * candidate becomes a session, which emits began, then changed samples, and finally ended or
 * cancelled. process() screens each frame before the handler of the current state sees it. A
 * session that ends other than by reset() leaves a shape summary for takeFinishedShape().
 */
#include "input/FourContactClassifier.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::input {
namespace {

// The touching, non-resting contacts of a frame, in frame order.
std::vector<TouchPoint> activeContacts(const std::vector<TouchPoint>& touches) {
    std::vector<TouchPoint> active;
    active.reserve(touches.size());
    for (const TouchPoint& touch : touches) {
        if (isTouching(touch.phase) && !touch.resting) {
            active.push_back(touch);
        }
    }
    return active;
}

int restingCount(const std::vector<TouchPoint>& touches) {
    return static_cast<int>(std::count_if(touches.begin(), touches.end(), [](const auto& touch) {
        return touch.resting && isTouching(touch.phase);
    }));
}

// The mean distance of the points from their centroid; not a number for none.
double radius(const std::vector<TouchPoint>& points) {
    if (points.empty()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const auto [cx, cy] = centroid(points);
    double sum = 0;
    for (const TouchPoint& point : points) {
        sum += std::hypot(point.x - cx, point.y - cy);
    }
    return sum / static_cast<double>(points.size());
}

// The start and end contacts of a shape are both kept in this order, so that makeShape() can pair
// the same finger by index.
std::vector<TouchPoint> sortedByID(std::vector<TouchPoint> points) {
    std::sort(points.begin(), points.end(),
              [](const TouchPoint& a, const TouchPoint& b) { return a.id < b.id; });
    return points;
}

std::vector<std::int64_t> idsOf(const std::vector<TouchPoint>& points) {
    std::vector<std::int64_t> ids;
    ids.reserve(points.size());
    for (const TouchPoint& point : points) {
        ids.push_back(point.id);
    }
    return ids;
}

// Order does not matter but repeats do: {1, 1, 2} and {1, 2, 2} differ.
bool sameIDSet(std::vector<std::int64_t> a, std::vector<std::int64_t> b) {
    if (a.size() != b.size()) {
        return false;
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

bool isAcceptedCount(std::size_t count) {
    return count >= FourContactClassifier::minimumContacts &&
           count <= FourContactClassifier::maximumContacts;
}

GestureSample sample(const FourContactClassifier::Session& session, double timestamp,
                     double progress, double velocity, GesturePhase phase) {
    return GestureSample{session.sessionID, timestamp,         progress,
                         velocity,          session.direction, phase};
}

} // namespace

std::vector<GestureSample> FourContactClassifier::process(const ContactFrame& frame) {
    // Counted before the early returns below, so that a frame which ends or cancels the session
    // still contributes. The shape keeps the highest count seen, not the last.
    const int resting = restingCount(frame.touches);
    if (auto* candidate = std::get_if<Candidate>(&state_)) {
        candidate->shape.restingSeen = std::max(candidate->shape.restingSeen, resting);
    } else if (auto* session = std::get_if<Session>(&state_)) {
        session->shape.restingSeen = std::max(session->shape.restingSeen, resting);
    }

    // An interruption also lifts suppression, so the next suitable frame can start a candidate.
    if (frame.kind == ContactFrame::Kind::interrupted) {
        isSuppressed_ = false;
        return cancelAndTerminate();
    }
    // A frame without contacts changes nothing: a candidate or session stays open, and suppression
    // stays on.
    if (frame.touches.empty()) {
        return {};
    }
    // A timestamp that is not a number would pass the "earlier than" test in processActive(),
    // since such comparisons are false.
    if (!std::isfinite(frame.timestamp)) {
        return cancelAndTerminate();
    }
    const std::vector<TouchPoint> active = activeContacts(frame.touches);
    // While suppressed, frames are swallowed until one lists contacts of which none is active.
    // That frame yields nothing either; the one after it may start a candidate.
    if (isSuppressed_) {
        if (active.empty()) {
            isSuppressed_ = false;
        }
        return {};
    }
    // Only active contacts are checked, because resting ones never enter the radius.
    const bool allFinite = std::all_of(active.begin(), active.end(), [](const TouchPoint& point) {
        return std::isfinite(point.x) && std::isfinite(point.y);
    });
    if (!allFinite) {
        return cancelAndTerminate();
    }

    if (std::holds_alternative<Candidate>(state_)) {
        return processCandidate(frame, active);
    }
    if (std::holds_alternative<Session>(state_)) {
        return processActive(frame, active);
    }
    return processIdle(frame, active);
}

std::vector<GestureSample>
FourContactClassifier::processIdle(const ContactFrame& frame,
                                   const std::vector<TouchPoint>& active) {
    if (!isAcceptedCount(active.size())) {
        return {};
    }
    const double spread = radius(active);
    // The radius becomes a divisor later, so contacts that all lie on one point cannot start a
    // candidate.
    if (!std::isfinite(spread) || spread <= 0) {
        return {};
    }
    const std::vector<TouchPoint> sorted = sortedByID(active);
    Candidate candidate;
    candidate.deviceID = frame.deviceID;
    candidate.ids = idsOf(active);
    candidate.radius0 = spread;
    candidate.lastTimestamp = frame.timestamp;
    // The first frame serves as both start and end of the shape, with no contraction yet.
    candidate.shape = ShapeTracking{
        sorted, frame.timestamp, sorted, frame.timestamp, 0, restingCount(frame.touches)};
    state_ = std::move(candidate);
    return {};
}

std::vector<GestureSample>
FourContactClassifier::processCandidate(const ContactFrame& frame,
                                        const std::vector<TouchPoint>& active) {
    Candidate& candidate = std::get<Candidate>(state_);
    // A candidate lasts only while the device and the set of fingers stay the same and time does
    // not run backwards. Equal timestamps are allowed.
    const bool continues = frame.deviceID == candidate.deviceID &&
                           frame.timestamp >= candidate.lastTimestamp &&
                           sameIDSet(idsOf(active), candidate.ids);
    if (!continues) {
        // The same frame may make a new candidate at once; idle never comes back here.
        state_ = Idle{};
        return processIdle(frame, active);
    }
    candidate.lastTimestamp = frame.timestamp;
    // Measured against the candidate's first frame and not the previous one, so a slow pinch adds
    // up. With a reference radius of 0.20, a radius of 0.15 gives 0.25 (inward) and one of 0.25
    // gives -0.25 (outward).
    const double contraction = 1.0 - radius(active) / candidate.radius0;
    if (!std::isfinite(contraction)) {
        state_ = Idle{};
        return {};
    }
    if (std::fabs(contraction) < activationThreshold) {
        return {};
    }

    Session session;
    session.sessionID = base::Uuid::random();
    session.deviceID = candidate.deviceID;
    session.ids = candidate.ids;
    session.radius0 = candidate.radius0;
    // Stores the contraction reached, not the threshold, so progress starts at zero even when one
    // frame jumps far past the threshold.
    session.dActivation = contraction;
    session.direction = contraction > 0 ? PinchDirection::inward : PinchDirection::outward;
    session.lastTimestamp = frame.timestamp;
    // Carries over the start contacts, start time and resting count, so the summary covers the
    // time before activation too.
    session.shape = candidate.shape;
    session.shape.end = sortedByID(active);
    session.shape.endTimestamp = frame.timestamp;
    session.shape.dEnd = contraction;
    const GestureSample began = sample(session, frame.timestamp, 0, 0, GesturePhase::began);
    // Ends the life of the candidate reference, so everything needed from it is copied above.
    state_ = std::move(session);
    return {began};
}

std::vector<GestureSample>
FourContactClassifier::processActive(const ContactFrame& frame,
                                     const std::vector<TouchPoint>& active) {
    Session& session = std::get<Session>(state_);
    if (frame.deviceID != session.deviceID || frame.timestamp < session.lastTimestamp) {
        return cancelAndTerminate();
    }
    // Looks at the raw contacts, since the active list holds only touching ones.
    const auto hasPhase = [&](TouchPhase phase, bool onlySessionFingers) {
        return std::any_of(frame.touches.begin(), frame.touches.end(), [&](const TouchPoint& t) {
            return t.phase == phase &&
                   (!onlySessionFingers ||
                    std::find(session.ids.begin(), session.ids.end(), t.id) != session.ids.end());
        });
    };
    // A cancelled contact ends the session even if it is not one of the pinch's fingers, and it
    // wins over a finger lifted in the same frame.
    if (hasPhase(TouchPhase::cancelled, false)) {
        return cancelAndTerminate();
    }
    // Only the session's own fingers count, so another contact may lift without ending the pinch.
    // Tested before the comparison of the sets, which would turn a lift into a cancellation.
    if (hasPhase(TouchPhase::ended, true)) {
        // Lifting one finger of the pinch ends it.
        return finishNormally(frame.timestamp);
    }
    if (!sameIDSet(idsOf(active), session.ids)) {
        return cancelAndTerminate();
    }
    const double contraction = 1.0 - radius(active) / session.radius0;
    if (!std::isfinite(contraction)) {
        return cancelAndTerminate();
    }
    // Progress is signed and relative to activation, so a pinch that returns to its activation
    // radius is back at zero.
    const double progress = (contraction - session.dActivation) / progressScale;
    const double dt = frame.timestamp - session.lastTimestamp;
    // Two frames with the same timestamp keep the previous velocity instead of dividing by zero.
    // Otherwise, progress going from 0.2 to 0.3 in 0.01 s gives 10 per second.
    if (dt > 0 && std::isfinite(dt)) {
        session.lastVelocity = (progress - session.lastDelta) / dt;
    }
    session.lastDelta = progress;
    session.lastTimestamp = frame.timestamp;
    session.shape.end = sortedByID(active);
    session.shape.endTimestamp = frame.timestamp;
    session.shape.dEnd = contraction;
    return {
        sample(session, frame.timestamp, progress, session.lastVelocity, GesturePhase::changed)};
}

// Only a session has emitted a began sample, so only a session needs a cancelled one. It repeats
// the last good time and progress, with velocity zero, and takes nothing from the frame that
// caused the cancellation.
std::vector<GestureSample> FourContactClassifier::cancelSamples() const {
    const auto* session = std::get_if<Session>(&state_);
    if (session == nullptr) {
        return {};
    }
    return {
        sample(*session, session->lastTimestamp, session->lastDelta, 0, GesturePhase::cancelled)};
}

// The samples must be built before the call, because the session they are read from is destroyed
// here.
std::vector<GestureSample> FourContactClassifier::terminate(std::vector<GestureSample> emitted) {
    if (const auto* session = std::get_if<Session>(&state_)) {
        finishedShape_ = makeShape(*session, GesturePhase::cancelled);
    }
    state_ = Idle{};
    return emitted;
}

// Drops a session without a cancelled sample and discards a summary not yet taken.
void FourContactClassifier::reset() {
    state_ = Idle{};
    isSuppressed_ = false;
    finishedShape_.reset();
}

// Cancels a running session and then ignores the fingers still on the trackpad, so that they
// cannot start another pinch.
std::vector<GestureSample> FourContactClassifier::suppress() {
    std::vector<GestureSample> samples = terminate(cancelSamples());
    isSuppressed_ = true;
    return samples;
}

std::optional<GestureShapeSummary> FourContactClassifier::takeFinishedShape() {
    std::optional<GestureShapeSummary> shape = std::move(finishedShape_);
    // Moving from an optional leaves it engaged, so it is cleared explicitly; a second call then
    // returns nothing.
    finishedShape_.reset();
    return shape;
}

std::vector<GestureSample> FourContactClassifier::cancelAndTerminate() {
    return terminate(cancelSamples());
}

// The lifting frame gives only its timestamp. Progress, velocity and shape stay those of the last
// measured frame, since the remaining fingers would give a different radius.
std::vector<GestureSample> FourContactClassifier::finishNormally(double timestamp) {
    const auto* session = std::get_if<Session>(&state_);
    if (session == nullptr) {
        state_ = Idle{};
        return {};
    }
    finishedShape_ = makeShape(*session, GesturePhase::ended);
    const GestureSample ended =
        sample(*session, timestamp, session->lastDelta, session->lastVelocity, GesturePhase::ended);
    // The session pointer refers into the state, so the summary and the sample are made first.
    state_ = Idle{};
    return {ended};
}

GestureShapeSummary FourContactClassifier::makeShape(const Session& session, GesturePhase ending) {
    const ShapeTracking& shape = session.shape;
    const auto [c0x, c0y] = centroid(shape.start);
    const auto [c1x, c1y] = centroid(shape.end);
    double lengthSum = 0;
    double sumX = 0;
    double sumY = 0;
    int converging = 0;
    const std::size_t count = std::min(shape.start.size(), shape.end.size());
    for (std::size_t i = 0; i < count; ++i) {
        const TouchPoint& from = shape.start[i];
        const TouchPoint& to = shape.end[i];
        const double dx = to.x - from.x;
        const double dy = to.y - from.y;
        lengthSum += std::hypot(dx, dy);
        sumX += dx;
        sumY += dy;
        // Each distance is taken from the centroid of its own frame, so moving the whole hand does
        // not count as converging.
        if (std::hypot(to.x - c1x, to.y - c1y) < std::hypot(from.x - c0x, from.y - c0y)) {
            ++converging;
        }
    }
    GestureShapeSummary summary;
    summary.contactCount = static_cast<int>(session.ids.size());
    summary.direction = session.direction;
    summary.dActivation = session.dActivation;
    summary.dEnd = shape.dEnd;
    summary.radius0 = session.radius0;
    summary.centroidShift = std::hypot(c1x - c0x, c1y - c0y);
    // Tells a shared movement from a pinch. Four fingers each moving 0.1 to the right give 0.4 /
    // 0.4 = 1; two moving 0.1 left and two 0.1 right give 0 / 0.4 = 0. Fingers that hardly moved
    // give 0 instead of a division by almost nothing.
    summary.coherence = lengthSum < 1e-9 ? 0.0 : std::hypot(sumX, sumY) / lengthSum;
    summary.convergingCount = converging;
    summary.restingSeen = shape.restingSeen;
    // Runs from the candidate's first frame to the last measured one, so the moment of lifting is
    // not included.
    summary.duration = shape.endTimestamp - shape.startTimestamp;
    summary.ending = ending;
    return summary;
}

} // namespace velmora::input
