#pragma once

#include "input/lifecycle/LifecycleEvent.h"

#include <functional>

namespace velmora::input {

// One of the system's sources of session events (the session manager, the application's own
// activation). Each source raises the events it knows of.
class LifecycleEventSource {
public:
    using Handler = std::function<void(const LifecycleEvent&)>;

    virtual ~LifecycleEventSource() = default;

    // Starts raising events to `handler`, on the main thread, until stop().
    virtual void start(Handler handler) = 0;
    // Stops; no event is raised after it returns.
    virtual void stop() = 0;
};

} // namespace velmora::input
