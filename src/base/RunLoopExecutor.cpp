#include "base/RunLoopExecutor.h"

#include <algorithm>
#include <cmath>

namespace velmora::base {

RunLoopExecutor::~RunLoopExecutor() {
    std::deque<std::function<void()>> queue;
    std::vector<Timer> timers;
    {
        std::lock_guard lock(mutex_);
        queue.swap(queue_);
        timers.swap(timers_);
    }
    for (auto& timer : timers) {
        timer.handle.cancel();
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
    auto handle = TimerHandle::makePending();
    const double delay = std::isnan(delaySeconds) ? 0.0 : std::clamp(delaySeconds, 0.0, 1e9);
    const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(delay));
    {
        std::lock_guard lock(mutex_);
        timers_.push_back(Timer{due, nextSequence_++, handle, std::move(work)});
        std::push_heap(timers_.begin(), timers_.end(), later);
    }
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
            stopRequested_ = false;
            return;
        }
        std::vector<Timer> dropped; // cancelled timers, destroyed outside the lock
        while (!timers_.empty() && !timers_.front().handle.isActive()) {
            std::pop_heap(timers_.begin(), timers_.end(), later);
            dropped.push_back(std::move(timers_.back()));
            timers_.pop_back();
        }
        std::function<void()> work;
        if (!timers_.empty() && timers_.front().due <= Clock::now()) {
            std::pop_heap(timers_.begin(), timers_.end(), later);
            Timer timer = std::move(timers_.back());
            timers_.pop_back();
            if (timer.handle.tryStart()) {
                work = std::move(timer.work);
            } else {
                dropped.push_back(std::move(timer));
            }
        } else if (!queue_.empty()) {
            work = std::move(queue_.front());
            queue_.pop_front();
        } else if (dropped.empty()) {
            if (timers_.empty()) {
                wake_.wait(lock);
            } else {
                // A copy: schedule() may reallocate the heap while we wait.
                const Clock::time_point due = timers_.front().due;
                wake_.wait_until(lock, due);
            }
            continue;
        }
        lock.unlock();
        dropped.clear();
        if (work) {
            work();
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
