#pragma once

#include "base/Scheduler.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace velmora::base {

// The delayed work of one executor, earliest due first and, at one due time, in scheduling
// order. `Time` is the executor's clock (virtual seconds, a steady time point). Not thread-safe:
// the executor guards it with its own lock, and destroys what it takes out after unlocking, since
// destroying work may post more. Destroying the queue cancels the handles of the work still in
// it, so that a handle that outlives its executor does not claim the work is still due.
template <typename Time> class TimerQueue {
public:
    struct Timer {
        Time due{};
        std::uint64_t sequence = 0;
        TimerHandle handle;
        std::function<void()> work;
    };

    TimerQueue() = default;
    ~TimerQueue() {
        for (const auto& timer : timers_) {
            timer.handle.cancel();
        }
    }
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;

    // Adds `work`, due at `due`; returns its handle.
    TimerHandle add(Time due, std::function<void()> work) {
        auto handle = TimerHandle::makePending();
        timers_.push_back(Timer{due, nextSequence_++, handle, std::move(work)});
        std::push_heap(timers_.begin(), timers_.end(), later);
        return handle;
    }

    // Takes out the earliest timer if it is due at or before `time`, first moving the cancelled
    // timers before it into `dropped`. The caller still claims it with tryStart() before running.
    std::optional<Timer> takeDue(Time time, std::vector<Timer>& dropped) {
        while (!timers_.empty() && !timers_.front().handle.isActive()) {
            dropped.push_back(pop());
        }
        if (timers_.empty() || timers_.front().due > time) {
            return std::nullopt;
        }
        return pop();
    }

    // The due time of the earliest timer; nothing when the queue is empty.
    std::optional<Time> nextDue() const {
        return timers_.empty() ? std::nullopt : std::optional<Time>(timers_.front().due);
    }

    // Timers neither run nor cancelled.
    std::size_t activeCount() const {
        return static_cast<std::size_t>(
            std::count_if(timers_.begin(), timers_.end(),
                          [](const Timer& timer) { return timer.handle.isActive(); }));
    }

    // Exchanges the contents of two queues (to take every timer out under the lock).
    void swap(TimerQueue& other) noexcept {
        timers_.swap(other.timers_);
        std::swap(nextSequence_, other.nextSequence_);
    }

private:
    // Heap order: the earliest due time, then the earliest scheduled, on top.
    static bool later(const Timer& a, const Timer& b) {
        return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
    }

    Timer pop() {
        std::pop_heap(timers_.begin(), timers_.end(), later);
        Timer timer = std::move(timers_.back());
        timers_.pop_back();
        return timer;
    }

    std::vector<Timer> timers_ = {}; // a heap ordered by later()
    std::uint64_t nextSequence_ = 0;
};

} // namespace velmora::base
