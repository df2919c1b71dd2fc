/*
 * Starts and stops all sources together, giving each the same handler; one flag makes repeated
 * calls harmless.
 */
#include "input/lifecycle/LifecycleMonitor.h"

namespace velmora::input {

LifecycleMonitor::LifecycleMonitor(std::vector<std::unique_ptr<LifecycleEventSource>> sources,
                                   LifecycleEventSource::Handler handler)
    : sources_(std::move(sources)), handler_(std::move(handler)) {}

LifecycleMonitor::~LifecycleMonitor() {
    // Stops the sources while they and the handler still exist; does nothing if never started or
    // already stopped.
    stop();
}

void LifecycleMonitor::start() {
    if (isObserving_) {
        return;
    }
    // Set before the sources start, so a handler that calls start() again returns at once.
    isObserving_ = true;
    for (const std::unique_ptr<LifecycleEventSource>& source : sources_) {
        source->start(handler_);
    }
}

void LifecycleMonitor::stop() {
    if (!isObserving_) {
        return;
    }
    isObserving_ = false;
    for (const std::unique_ptr<LifecycleEventSource>& source : sources_) {
        source->stop();
    }
}

} // namespace velmora::input
