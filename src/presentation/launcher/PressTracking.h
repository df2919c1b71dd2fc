#pragma once

#include "base/Geometry.h"
#include "base/Scheduler.h"
#include "presentation/launcher/DragCandidate.h"

#include <optional>
#include <string>

namespace velmora::input {
class TouchActivity;
}

namespace velmora::presentation {

// One press of the primary button, from mouse down to mouse up: when it went down, whether it
// belongs to a multi-finger trackpad gesture, where a press on the empty background began, and
// the item that may become a drag. Everything is cleared at mouse up. A plain model.
class PressTracking {
public:
    // How long after a contact of four or more fingers a press still counts as part of the
    // gesture.
    static constexpr double gestureWindow = 0.35;

    // Whether a press at `pressTime` is part of a trackpad gesture: more than three fingers
    // touch now, or the last multi-finger contact lies at most the window before the press (or
    // after it).
    static bool isGesture(const input::TouchActivity* activity, double pressTime);

    // A press went down at `time`; the background press point is forgotten.
    void beginPress(double time);
    // The press is part of a gesture (or not); a gesture press drops the candidate.
    void setGestureMade(bool made);
    // The press went down on empty background at `point`.
    void setBackgroundPress(base::Point point) { backgroundPressPoint_ = point; }
    void clearBackgroundPress() { backgroundPressPoint_ = std::nullopt; }
    // The press went down on an item that may become a drag; `longPressTimer` fires if it is held.
    void beginCandidate(DragCandidate candidate, base::TimerHandle longPressTimer = {});
    // The long press acted on the candidate.
    void consumeCandidateByLongPress() { candidateConsumedByLongPress_ = true; }
    // Drops the candidate and its long-press timer.
    void clearCandidate();
    // Stops the long-press timer, keeping the candidate.
    void cancelLongPress();
    // The application a Command press will toggle at release.
    void setCommandToggle(std::optional<std::string> appID) {
        commandToggleAppID_ = std::move(appID);
    }
    // Takes the Command toggle, clearing it.
    std::optional<std::string> takeCommandToggle();
    // Mouse up: everything goes.
    void reset();

    // The press's time stamp while the button is held.
    const std::optional<double>& pointerDownTime() const { return pointerDownTime_; }
    bool isGestureMade() const { return gestureMade_; }
    const std::optional<base::Point>& backgroundPressPoint() const { return backgroundPressPoint_; }
    const std::optional<DragCandidate>& candidate() const { return candidate_; }
    bool candidateConsumedByLongPress() const { return candidateConsumedByLongPress_; }
    const std::optional<std::string>& commandToggleAppID() const { return commandToggleAppID_; }

private:
    std::optional<double> pointerDownTime_ = std::nullopt;
    bool gestureMade_ = false;
    std::optional<base::Point> backgroundPressPoint_ = std::nullopt;
    std::optional<DragCandidate> candidate_ = std::nullopt;
    bool candidateConsumedByLongPress_ = false;
    base::TimerHandle longPressTimer_ = {};
    std::optional<std::string> commandToggleAppID_ = std::nullopt;
};

} // namespace velmora::presentation
