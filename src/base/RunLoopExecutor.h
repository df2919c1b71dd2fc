#pragma once

#include "base/Executor.h"
#include "base/Scheduler.h"
#include "base/TimerQueue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora::base {

// A main loop without a platform: run() processes posted work and due timers (on steady,
// monotonic time) on the calling thread until stop(). Used by command-line code and by tests
// that need a real thread to come back to. Work must not throw; if it does, the exception
// leaves run(). Work still queued when it is destroyed is dropped without running.
class RunLoopExecutor final : public Executor, public Scheduler {
public:
    RunLoopExecutor() = default;
    ~RunLoopExecutor() override;

    RunLoopExecutor(const RunLoopExecutor&) = delete;
    RunLoopExecutor& operator=(const RunLoopExecutor&) = delete;

    // Queues `work` for the loop. Thread-safe.
    void post(std::function<void()> work) override;
    // True on the thread inside run().
    bool isCurrent() const override;
    // Queues `work` for `delaySeconds` from now on steady time. Thread-safe.
    TimerHandle schedule(double delaySeconds, std::function<void()> work) override;

    // Runs work and due timers on this thread until stop() is called; then returns, leaving
    // what is still queued for a later run().
    void run();
    // Makes run() return after the item in progress. A stop() while run() is not running makes
    // the next run() return at once, so a stop posted from another thread is never lost.
    // Thread-safe.
    void stop();

private:
    using Clock = std::chrono::steady_clock;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;      // guarded by mutex_
    TimerQueue<Clock::time_point> timers_;         // guarded by mutex_
    bool stopRequested_ = false;                   // guarded by mutex_
    std::atomic<std::thread::id> runningThread_{}; // the thread inside run()
};

} // namespace velmora::base
