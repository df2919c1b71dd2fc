#pragma once

#include <functional>

namespace velmora::base {

// Somewhere to run work: the main thread's loop, an actor's serial queue, or a test's manual
// queue. Work posted to one executor runs one item at a time, in posting order.
class Executor {
public:
    virtual ~Executor() = default;

    // Queues `work` to run later on this executor; never runs it inline. Thread-safe.
    virtual void post(std::function<void()> work) = 0;

    // True when called from inside work that this executor is running.
    virtual bool isCurrent() const = 0;
};

} // namespace velmora::base
