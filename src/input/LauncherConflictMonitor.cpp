#include "input/LauncherConflictMonitor.h"

namespace velmora::input {

LauncherConflictMonitor::LauncherConflictMonitor(WorkspaceApplicationObserving& workspace,
                                                 ConflictingLauncher launcher)
    : workspace_(workspace), launcher_(std::move(launcher)) {}

void LauncherConflictMonitor::start() {
    if (started_) {
        return;
    }
    started_ = true;
    evaluate();
    for (const bool launches : {true, false}) {
        tokens_.push_back(workspace_.add(launcher_.bundleIdentifier, launches,
                                         [weak = weakFactory_.weak()] {
                                             if (LauncherConflictMonitor* self = weak.get()) {
                                                 self->evaluate();
                                             }
                                         }));
    }
}

void LauncherConflictMonitor::stop() {
    tokens_.clear();
}

void LauncherConflictMonitor::evaluate() {
    std::vector<std::int32_t> running = workspace_.runningPIDs(launcher_.bundleIdentifier);
    if (isConflicting_ == !running.empty() && running == claimantPIDs_) {
        return;
    }
    isConflicting_ = !running.empty();
    claimantPIDs_ = std::move(running);
    if (onChange) {
        const auto handler = onChange;
        handler(isConflicting_, claimantPIDs_);
    }
}

} // namespace velmora::input
