#pragma once

#include "input/SystemExposeContext.h"

namespace velmora::input {

// Tells whether the system is in one of its own exposé states, under a deadline. Runs on the
// main thread while the session's input waits for the answer.
class SystemExposeContextProbing {
public:
    virtual ~SystemExposeContextProbing() = default;

    // The current context; `deadline` is in seconds of system uptime, and a probe past it
    // answers `unknown`.
    virtual SystemExposeContext classify(double deadline) = 0;
};

} // namespace velmora::input
