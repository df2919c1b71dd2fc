#pragma once

#include <functional>

namespace velmora::input {

// Tells when the pointer moves, wherever it is and whichever application is active, without
// spending anything while it stays still.
class PointerMotionMonitoring {
public:
    // Called on the main thread with the uptime seconds at which the movement was seen.
    using MotionHandler = std::function<void(double time)>;

    virtual ~PointerMotionMonitoring() = default;

    // Starts reporting movements to `onMoved`; answers false when the system refuses.
    virtual bool start(MotionHandler onMoved) = 0;
    // Stops reporting; no handler runs after it returns.
    virtual void stop() = 0;
};

} // namespace velmora::input
