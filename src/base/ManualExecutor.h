#pragma once

#include "base/Clock.h"
#include "base/Executor.h"
#include "base/Scheduler.h"
#include "base/Task.h"
#include "base/TimerQueue.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace velmora::base {

// A test seam: an executor, scheduler and uptime clock that does nothing until the test tells it
// to. Queued work runs in posting order when the test calls runUntilIdle() or runOne(); delayed
// work runs when advance() moves the virtual time past its due time. Drive it from one thread
// (the test's); post() and schedule() may be called from any thread. Work still queued when it
// is destroyed is dropped without running.
class ManualExecutor final : public Executor, public Scheduler, public UptimeClock {
public:
    // A manual executor whose virtual clock starts at `startTime` seconds.
    explicit ManualExecutor(double startTime = 0.0) : now_(startTime) {}
    ~ManualExecutor() override;

    ManualExecutor(const ManualExecutor&) = delete;
    ManualExecutor& operator=(const ManualExecutor&) = delete;

    // Queues `work`; it runs on a later runUntilIdle(), runOne() or advance(). Thread-safe.
    void post(std::function<void()> work) override;
    // True on the driving thread while this executor runs an item.
    bool isCurrent() const override;
    // Queues `work` for the virtual time now() + delaySeconds. Thread-safe.
    TimerHandle schedule(double delaySeconds, std::function<void()> work) override;
    // The virtual time in seconds.
    double now() const override;

    // Runs queued work, including work posted meanwhile, until the queue is empty; delayed work
    // does not run. Returns the number of items run.
    std::size_t runUntilIdle();
    // Runs the first queued item, if any; returns whether there was one.
    bool runOne();
    // Moves the virtual time forward by `seconds` (>= 0), running the queued work first, then
    // each delayed item that falls due, in time order (ties in scheduling order) and at its own
    // due time, each followed by the work it posts. Returns the number of items run.
    std::size_t advance(double seconds);
    // Queued items plus delayed items that are neither run nor cancelled.
    std::size_t pendingCount() const;

private:
    void runItem(std::function<void()>& work);

    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue_;      // guarded by mutex_
    TimerQueue<double> timers_;                    // guarded by mutex_; due in virtual seconds
    double now_ = 0;                               // guarded by mutex_
    std::atomic<std::thread::id> runningThread_{}; // the driving thread while an item runs
};

// For tests: starts `task` on `executor`, runs the executor until idle and returns the task's
// value (or rethrows its exception). Throws std::logic_error when the task is still waiting
// for something once the executor has nothing left to run.
template <typename T> T runToCompletion(ManualExecutor& executor, Task<T> task) {
    auto handle = startTask(executor, std::move(task));
    executor.runUntilIdle();
    if (!handle.isDone()) {
        throw std::logic_error("runToCompletion: the task is still waiting after the executor "
                               "ran out of work");
    }
    if constexpr (std::is_void_v<T>) {
        handle.result();
    } else {
        return handle.takeResult();
    }
}

} // namespace velmora::base
