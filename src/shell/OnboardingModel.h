#pragma once

#include "base/CallbackChain.h"
#include "base/WeakPtr.h"
#include "shell/SettingsHost.h"
#include "shell/SettingsSnapshot.h"

#include <functional>

namespace velmora::shell {

// The state behind the first-run panel: which step is on screen and the snapshot it reads.
// The steps only go forward. Main thread.
class OnboardingModel {
public:
    // The steps, in the order the panel walks through them.
    enum class Step {
        welcome,
        permission, // the input permission the pinch needs
        dock,       // keeping the application's icon in the dock
    };

    // Starts at the welcome step with the host's snapshot; the host is held weakly.
    explicit OnboardingModel(base::WeakPtr<SettingsHost> host);
    OnboardingModel(const OnboardingModel&) = delete;
    OnboardingModel& operator=(const OnboardingModel&) = delete;

    Step step() const { return step_; }
    const SettingsSnapshot& snapshot() const { return snapshot_; }
    // The host, or null once it is gone.
    SettingsHost* host() const { return host_.get(); }

    // Moves to the next step; at the last one the step stays and onFinish runs.
    void next();
    // Reads the host's snapshot and publishes it only when it differs; nothing once the host
    // is gone.
    void refresh();

    // Called by next() after the last step.
    std::function<void()> onFinish = nullptr;
    // Called after the step changed.
    base::CallbackChain<> onStepChanged;
    // Called after a new snapshot is published.
    base::CallbackChain<> onSnapshotChanged;

private:
    base::WeakPtr<SettingsHost> host_;
    Step step_ = Step::welcome;
    SettingsSnapshot snapshot_;
};

} // namespace velmora::shell
