#include "base/ManualExecutor.h"

#include <algorithm>
#include <cmath>

namespace velmora::base {

ManualExecutor::~ManualExecutor() {
    std::deque<std::function<void()>> queue;
    std::vector<Timer> timers;
    {
        std::lock_guard lock(mutex_);
        queue.swap(queue_);
        timers.swap(timers_);
    }
    for (auto& timer : timers) {
        timer.handle.cancel(); // handles that outlive us must not claim the work is still due
    }
}

void ManualExecutor::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

bool ManualExecutor::isCurrent() const {
    return runningThread_.load(std::memory_order_acquire) == std::this_thread::get_id();
}

TimerHandle ManualExecutor::schedule(double delaySeconds, std::function<void()> work) {
    auto handle = TimerHandle::makePending();
    const double delay = std::isnan(delaySeconds) ? 0.0 : std::max(delaySeconds, 0.0);
    std::lock_guard lock(mutex_);
    timers_.push_back(Timer{now_ + delay, nextSequence_++, handle, std::move(work)});
    std::push_heap(timers_.begin(), timers_.end(), later);
    return handle;
}

double ManualExecutor::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

std::size_t ManualExecutor::runUntilIdle() {
    std::size_t count = 0;
    while (runOne()) {
        ++count;
    }
    return count;
}

bool ManualExecutor::runOne() {
    std::function<void()> work;
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) {
            return false;
        }
        work = std::move(queue_.front());
        queue_.pop_front();
    }
    runItem(work);
    return true;
}

std::size_t ManualExecutor::advance(double seconds) {
    if (!(seconds >= 0)) {
        throw std::invalid_argument("ManualExecutor::advance: time only moves forward");
    }
    double target = 0;
    {
        std::lock_guard lock(mutex_);
        target = now_ + seconds;
    }
    std::size_t count = runUntilIdle();
    for (;;) {
        Timer timer;
        std::vector<Timer> dropped;
        {
            std::lock_guard lock(mutex_);
            dropCancelledTimers(dropped);
            if (timers_.empty() || timers_.front().due > target) {
                now_ = std::max(now_, target);
                break;
            }
            std::pop_heap(timers_.begin(), timers_.end(), later);
            timer = std::move(timers_.back());
            timers_.pop_back();
            now_ = std::max(now_, timer.due);
        }
        dropped.clear();
        if (timer.handle.tryStart()) {
            runItem(timer.work);
            ++count;
        }
        count += runUntilIdle();
    }
    return count;
}

std::size_t ManualExecutor::pendingCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + static_cast<std::size_t>(std::count_if(
                               timers_.begin(), timers_.end(),
                               [](const Timer& timer) { return timer.handle.isActive(); }));
}

void ManualExecutor::runItem(std::function<void()>& work) {
    // Items may run nested (an item driving this executor); restore the outer item's mark.
    const auto previous = runningThread_.exchange(std::this_thread::get_id());
    struct Restore {
        std::atomic<std::thread::id>& mark;
        std::thread::id previous;
        ~Restore() { mark.store(previous, std::memory_order_release); }
    } restore{runningThread_, previous};
    work();
    work = nullptr;
}

void ManualExecutor::dropCancelledTimers(std::vector<Timer>& dropped) {
    while (!timers_.empty() && !timers_.front().handle.isActive()) {
        std::pop_heap(timers_.begin(), timers_.end(), later);
        dropped.push_back(std::move(timers_.back()));
        timers_.pop_back();
    }
}

} // namespace velmora::base
