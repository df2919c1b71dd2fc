#pragma once

#include "base/Task.h"

#include <coroutine>
#include <optional>
#include <utility>

namespace velmora::base {

// Awaitable: `co_await TaskCompletion(handle)` suspends until the task behind `handle` has
// finished, whatever its outcome, then resumes on the awaiting task's executor. Never throws;
// the waiter reads the outcome from the handle. No handle counts as finished.
template <typename T> class TaskCompletion {
public:
    explicit TaskCompletion(std::optional<TaskHandle<T>> handle) : handle_(std::move(handle)) {}

    bool await_ready() const { return !handle_ || handle_->isDone(); }
    template <detail::ExecutorAwarePromise P> void await_suspend(std::coroutine_handle<P> waiter) {
        Executor* const executor = waiter.promise().executor;
        // Posted, never resumed inline: the task may finish on another thread, or inside its
        // own completion on this one.
        handle_->onCompletion(
            [waiter, executor] { executor->post([waiter] { waiter.resume(); }); });
    }
    void await_resume() const noexcept {}

private:
    std::optional<TaskHandle<T>> handle_ = std::nullopt;
};

} // namespace velmora::base
