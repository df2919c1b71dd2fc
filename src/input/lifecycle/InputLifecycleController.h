#pragma once

#include "base/Scheduler.h"
#include "base/WeakPtr.h"
#include "core/model/PreferencesDocument.h"
#include "input/InputSupervisor.h"
#include "input/LauncherConflictMonitor.h"
#include "input/TakeoverController.h"
#include "input/lifecycle/LifecycleEvent.h"
#include "presentation/display/DisplayCoordinator.h"

#include <cstdint>
#include <functional>

namespace velmora::input {

// Applies the session's lifecycle events: hides the launcher with the matching reason, stops
// gesture input and the takeover while the machine sleeps, the screen is locked or a
// conflicting launcher runs, and brings them back in line with the preferences when the
// obstacle is gone. Main thread only.
class InputLifecycleController {
public:
    using Event = LifecycleEvent;

    // How long after the presented screen went away input is tried again, in seconds.
    static constexpr double screenLossRestartDelay = 1.0;

    // A controller over the supervisor, the display and the conflict monitor, which outlive
    // it; delayed work goes to `scheduler` (the main thread's).
    InputLifecycleController(InputSupervisor& supervisor, presentation::DisplayCoordinator& display,
                             const LauncherConflictMonitor& conflictMonitor,
                             base::Scheduler& scheduler);
    // Drops a pending restart.
    ~InputLifecycleController();

    InputLifecycleController(const InputLifecycleController&) = delete;
    InputLifecycleController& operator=(const InputLifecycleController&) = delete;

    // Applies one event.
    void handle(const Event& event);
    // Brings input and the takeover in line with the obstacles, the trust and the preferences.
    void applyCurrentPreferences();
    // Drops a restart scheduled after a lost screen (the run is ending).
    void cancelPendingRestart();

    bool isAsleep() const { return isAsleep_; }
    bool isLocked() const { return isLocked_; }
    std::uint64_t restartGeneration() const { return restartGeneration_; }
    // Clears both obstacle flags (a trigger reached the application, so the session is in use).
    void clearObstacles() {
        isAsleep_ = false;
        isLocked_ = false;
    }
    // The reason the takeover stops for while the conflicting launcher runs.
    const std::string& conflictReason() const { return conflictReason_; }

    // The effective preferences.
    std::function<core::PreferencesDocument()> preferences = [] {
        return core::PreferencesDocument{};
    };
    // Whether losing the active state should hide the launcher.
    std::function<bool()> shouldDismissOnResignActive = [] { return true; };
    // Told after a wake has been applied.
    std::function<void()> onDidWake = {};
    // Told every event, before it is applied.
    std::function<void(const Event&)> onEvent = {};
    // The takeover to stop and re-apply, when there is one; it outlives the controller.
    TakeoverController* takeover = nullptr;
    // Whether the takeover is wanted (the pinch or the launcher-key entry is on).
    std::function<bool()> takeoverWanted = [] { return false; };
    // Whether this process may observe and take over input.
    std::function<bool()> accessibilityTrusted = [] { return true; };

private:
    void stopInput(const std::string& takeoverReason);
    void hide(presentation::DismissReason reason);

    InputSupervisor& supervisor_;
    presentation::DisplayCoordinator& display_;
    const LauncherConflictMonitor& conflictMonitor_;
    base::Scheduler& scheduler_;
    std::string conflictReason_;
    std::uint64_t restartGeneration_ = 0;
    bool isAsleep_ = false;
    bool isLocked_ = false;
    base::TimerHandle pendingRestart_ = {};
    base::WeakPtrFactory<InputLifecycleController> weakFactory_{this};
};

} // namespace velmora::input
