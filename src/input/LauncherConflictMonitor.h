#pragma once

#include "base/WeakPtr.h"
#include "input/ConflictingLauncher.h"
#include "input/WorkspaceApplicationObserving.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace velmora::input {

// Watches the running applications for the conflicting launcher and reports every change of
// the set of its processes (the claimants). Main thread only.
class LauncherConflictMonitor {
public:
    // A monitor of `launcher` over `workspace` (which outlives it); not started.
    LauncherConflictMonitor(WorkspaceApplicationObserving& workspace, ConflictingLauncher launcher);

    LauncherConflictMonitor(const LauncherConflictMonitor&) = delete;
    LauncherConflictMonitor& operator=(const LauncherConflictMonitor&) = delete;

    // Evaluates once, so that a launcher already running is reported at once, and begins
    // observing its launches and terminations; later calls do nothing.
    void start();
    // Ends the observations (the run is over); the last state stays readable.
    void stop();

    // Whether at least one claimant runs.
    bool isConflicting() const { return isConflicting_; }
    // The claimants at the last evaluation, in the workspace's order.
    const std::vector<std::int32_t>& claimantPIDs() const { return claimantPIDs_; }
    const ConflictingLauncher& launcher() const { return launcher_; }

    // Told (isConflicting, claimantPIDs) after every evaluation that changed them.
    std::function<void(bool, const std::vector<std::int32_t>&)> onChange = {};

private:
    void evaluate();

    WorkspaceApplicationObserving& workspace_;
    ConflictingLauncher launcher_;
    std::vector<std::unique_ptr<WorkspaceObservation>> tokens_ = {};
    bool isConflicting_ = false;
    std::vector<std::int32_t> claimantPIDs_ = {};
    bool started_ = false;
    base::WeakPtrFactory<LauncherConflictMonitor> weakFactory_{this};
};

} // namespace velmora::input
