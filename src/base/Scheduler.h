#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace velmora::base {

// A small value naming one piece of delayed work. Copies name the same work. Every operation is
// thread-safe, and a handle may outlive the scheduler that made it.
class TimerHandle {
public:
    // A handle that names nothing: never active, and cancel() does nothing.
    TimerHandle() = default;

    // Prevents the work from running if it has not started; harmless after it ran, or twice.
    void cancel() const noexcept {
        if (state_) {
            auto expected = kPending;
            state_->compare_exchange_strong(expected, kCancelled, std::memory_order_acq_rel);
        }
    }

    // True while the work is still waiting to run (neither started nor cancelled).
    bool isActive() const noexcept {
        return state_ && state_->load(std::memory_order_acquire) == kPending;
    }

    // For Scheduler implementations: a handle for newly scheduled work.
    static TimerHandle makePending() { return TimerHandle(std::make_shared<State>(kPending)); }

    // For Scheduler implementations: claims the work for running. True exactly once, unless it
    // was cancelled first; the scheduler runs the work only when this returns true.
    bool tryStart() const noexcept {
        auto expected = kPending;
        return state_ &&
               state_->compare_exchange_strong(expected, kStarted, std::memory_order_acq_rel);
    }

private:
    using State = std::atomic<int>;
    static constexpr int kPending = 0;
    static constexpr int kStarted = 1;
    static constexpr int kCancelled = 2;

    explicit TimerHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::shared_ptr<State> state_; // shared by every copy and by the scheduler's queue entry
};

// Runs work after a delay. Implemented by the executors that own a timer queue (the manual
// executor in tests, the run loop, the Qt main executor).
class Scheduler {
public:
    virtual ~Scheduler() = default;

    // Runs `work` once, on this scheduler's thread, `delaySeconds` from now (a negative or NaN
    // delay counts as zero) unless the returned handle is cancelled first. Thread-safe.
    virtual TimerHandle schedule(double delaySeconds, std::function<void()> work) = 0;
};

} // namespace velmora::base
