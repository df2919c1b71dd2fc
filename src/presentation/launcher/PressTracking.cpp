/*
 * Holds the state of one press and judges whether it belongs to a trackpad gesture. Candidate,
 * long-press timer and consumed flag are dropped together, so a timer does not outlive its
 * candidate.
 */
#include "presentation/launcher/PressTracking.h"

#include "input/TouchActivity.h"

#include <utility>

namespace velmora::presentation {

bool PressTracking::isGesture(const input::TouchActivity* activity, double pressTime) {
    if (activity == nullptr) {
        return false;
    }
    if (activity->touchingCount > 3) {
        return true;
    }
    // A contact stamped after the press (the frames arrive on their own path) counts as well.
    return activity->lastMultiContactTime &&
           pressTime - *activity->lastMultiContactTime <= gestureWindow;
}

void PressTracking::beginPress(double time) {
    pointerDownTime_ = time;
    backgroundPressPoint_ = std::nullopt;
}

void PressTracking::setGestureMade(bool made) {
    gestureMade_ = made;
    if (made) {
        clearCandidate();
    }
}

void PressTracking::beginCandidate(DragCandidate candidate, base::TimerHandle longPressTimer) {
    // Cancels the previous timer and resets the consumed flag before the new candidate moves in.
    clearCandidate();
    candidate_ = std::move(candidate);
    longPressTimer_ = std::move(longPressTimer);
}

void PressTracking::clearCandidate() {
    cancelLongPress();
    candidate_ = std::nullopt;
    candidateConsumedByLongPress_ = false;
}

void PressTracking::cancelLongPress() {
    longPressTimer_.cancel();
    longPressTimer_ = {};
}

std::optional<std::string> PressTracking::takeCommandToggle() {
    return std::exchange(commandToggleAppID_, std::nullopt);
}

void PressTracking::reset() {
    clearCandidate();
    pointerDownTime_ = std::nullopt;
    gestureMade_ = false;
    backgroundPressPoint_ = std::nullopt;
    commandToggleAppID_ = std::nullopt;
}

} // namespace velmora::presentation
