/*
 * Runs at most one item per pass of run(): a due timer first, otherwise the oldest posted item;
 * with neither, it sleeps on wake_ until the next due time or a notification. post(), schedule()
 * and stop() change the shared state under mutex_ and notify after releasing it. Work runs with
 * the mutex released, so it may call all three.
 */
#include "base/RunLoopExecutor.h"

#include <algorithm>
#include <cmath>

namespace velmora::base {

RunLoopExecutor::~RunLoopExecutor() {
    // Taken out under the lock and destroyed after it: destroying work may post more.
    std::deque<std::function<void()>> queue;
    TimerQueue<Clock::time_point> timers;
    {
        std::lock_guard lock(mutex_);
        queue.swap(queue_);
        timers.swap(timers_);
    }
}

void RunLoopExecutor::post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    wake_.notify_one();
}

bool RunLoopExecutor::isCurrent() const {
    return runningThread_.load(std::memory_order_acquire) == std::this_thread::get_id();
}

TimerHandle RunLoopExecutor::schedule(double delaySeconds, std::function<void()> work) {
    // The upper clamp keeps the cast below in range: with nanosecond ticks, 1e9 seconds is 1e18,
    // under the 64-bit limit of about 9.2e18.
    const double delay = std::isnan(delaySeconds) ? 0.0 : std::clamp(delaySeconds, 0.0, 1e9);
    const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(delay));
    TimerHandle handle;
    {
        std::lock_guard lock(mutex_);
        handle = timers_.add(due, std::move(work));
    }
    // The new timer may be due before the one run() is sleeping for, so the wait must be worked
    // out again.
    wake_.notify_one();
    return handle;
}

void RunLoopExecutor::run() {
    runningThread_.store(std::this_thread::get_id(), std::memory_order_release);
    struct Clear {
        std::atomic<std::thread::id>& mark;
        ~Clear() { mark.store(std::thread::id{}, std::memory_order_release); }
    } clear{runningThread_};

    std::unique_lock lock(mutex_);
    for (;;) {
        if (stopRequested_) {
            // Used up here, so that a later run() can proceed.
            stopRequested_ = false;
            return;
        }
        std::vector<TimerQueue<Clock::time_point>::Timer> dropped; // destroyed unlocked
        std::function<void()> work;
        if (auto timer = timers_.takeDue(Clock::now(), dropped)) {
            if (timer->handle.tryStart()) {
                work = std::move(timer->work);
            } else {
                dropped.push_back(std::move(*timer));
            }
        } else if (!queue_.empty()) {
            work = std::move(queue_.front());
            queue_.pop_front();
        } else if (dropped.empty()) {
            // A copy: schedule() may reallocate the heap while we wait.
            if (const auto due = timers_.nextDue()) {
                wake_.wait_until(lock, *due);
            } else {
                wake_.wait(lock);
            }
            // Wakeups may be spurious, so the next pass checks stop, timers and queue afresh.
            continue;
        }
        lock.unlock();
        dropped.clear();
        if (work) {
            work();
            // Captures may post from their destructors, which would deadlock once mutex_ is held
            // again.
            work = nullptr;
        }
        lock.lock();
    }
}

void RunLoopExecutor::stop() {
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    wake_.notify_one();
}

} // namespace velmora::base
