#pragma once

#include "input/lifecycle/LifecycleEventSource.h"

#include <memory>
#include <vector>

namespace velmora::input {

// Turns the system's session notifications into lifecycle events for one handler. Main thread.
class LifecycleMonitor {
public:
    // A monitor over `sources`, not observing yet.
    LifecycleMonitor(std::vector<std::unique_ptr<LifecycleEventSource>> sources,
                     LifecycleEventSource::Handler handler);
    ~LifecycleMonitor();

    LifecycleMonitor(const LifecycleMonitor&) = delete;
    LifecycleMonitor& operator=(const LifecycleMonitor&) = delete;

    // Begins observing every source; does nothing while observing.
    void start();
    // Ends observing; does nothing unless observing.
    void stop();

    bool isObserving() const { return isObserving_; }

private:
    std::vector<std::unique_ptr<LifecycleEventSource>> sources_;
    LifecycleEventSource::Handler handler_;
    bool isObserving_ = false;
};

} // namespace velmora::input
