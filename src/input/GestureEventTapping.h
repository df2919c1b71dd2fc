#pragma once

#include "input/RawGestureEvent.h"

#include <functional>

namespace velmora::input {

// The gesture adapter's window on the trackpad: it listens to contact frames without altering
// them and says when the system interrupted it.
class GestureEventTapping {
public:
    using FrameHandler = std::function<void(const RawGestureEvent&)>;
    using InterruptionHandler = std::function<void()>;

    virtual ~GestureEventTapping() = default;

    // Starts listening; both handlers are called on the main thread until stop(). Answers
    // whether the tap could be made.
    virtual bool start(FrameHandler onEvent, InterruptionHandler onInterruption) = 0;
    // Stops listening; no handler runs after it returns.
    virtual void stop() = 0;
};

} // namespace velmora::input
