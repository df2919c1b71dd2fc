#pragma once

#include "input/TakeoverEvent.h"
#include "input/TakeoverVerdict.h"

#include <functional>
#include <string>

namespace velmora::input {

// The takeover's place at the head of the session's input: it shows each event of the system's
// pinch family and each key-down to a handler before the system acts on it, and applies the
// verdict.
class TakeoverEventTapping {
public:
    using Handler = std::function<TakeoverVerdict(const TakeoverEvent&)>;
    using DisabledHandler = std::function<void(const std::string& reason)>;

    virtual ~TakeoverEventTapping() = default;

    // Starts the tap; `handler` decides each event and `onDisabled` hears that the system
    // turned the tap off ("timeout" or "userInput"), both on the main thread until stop().
    // Answers whether the tap is running.
    virtual bool start(Handler handler, DisabledHandler onDisabled) = 0;
    // Removes the tap; no handler runs after it returns. May be called from inside the handler.
    virtual void stop() = 0;
};

} // namespace velmora::input
