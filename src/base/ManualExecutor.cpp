/*
 * Keeps posted work in a FIFO queue and delayed work in a timer queue on virtual time, and runs
 * both on whichever thread calls in. runOne() and advance() take one entry under mutex_, release
 * it, then pass the work to runItem(), so an item may itself post or schedule. Only advance()
 * changes now_.
 */
#include "base/ManualExecutor.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace velmora::base {

ManualExecutor::~ManualExecutor() {
    // Taken out under the lock and destroyed after it: destroying work may post more.
    std::deque<std::function<void()>> queue;
    TimerQueue<double> timers;
    {
        std::lock_guard lock(mutex_);
        queue.swap(queue_);
        timers.swap(timers_);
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
    // NaN would pass through std::max unchanged and give a due time that has no order.
    const double delay = std::isnan(delaySeconds) ? 0.0 : std::max(delaySeconds, 0.0);
    std::lock_guard lock(mutex_);
    return timers_.add(now_ + delay, std::move(work));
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
    // Written as a negation so that NaN is rejected too.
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
        std::optional<TimerQueue<double>::Timer> timer;
        std::vector<TimerQueue<double>::Timer> dropped;
        {
            std::lock_guard lock(mutex_);
            timer = timers_.takeDue(target, dropped);
            if (!timer) {
                // A nested advance() may already have gone past target; time must not move back.
                now_ = std::max(now_, target);
                break;
            }
            // Set before the work runs: in advance(5) from 0, work due at 2 that schedules 1
            // second more lands at 3 and runs before a timer due at 4.
            now_ = std::max(now_, timer->due);
        }
        dropped.clear();
        // Fails if the handle was cancelled meanwhile; the item is then neither run nor counted.
        if (timer->handle.tryStart()) {
            runItem(timer->work);
            ++count;
        }
        count += runUntilIdle();
    }
    return count;
}

std::size_t ManualExecutor::pendingCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + timers_.activeCount();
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
    // Destroys the captures while the mark is still set, so isCurrent() holds in their destructors
    // too.
    work = nullptr;
}

} // namespace velmora::base
