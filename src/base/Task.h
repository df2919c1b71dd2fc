#pragma once

// Asynchronous operations as C++20 coroutines.
//
// A Task<T> is a lazy coroutine: it starts when it is awaited (co_await) or handed to
// startTask(). A running task always knows the executor it runs on and the cancellation token
// it answers to.
//
//   - Awaiting a child task starts it at once on the awaiting task's executor, with the same
//     token. The awaiter always resumes on its own executor: inline when the child ends there,
//     posted to it when the child ended elsewhere.
//   - `co_await resumeOn(executor)` moves the rest of the coroutine onto `executor` (always by
//     posting, even when it is current).
//   - Together this is the actor pattern: an actor's operation starts with
//     `co_await resumeOn(serial_)`, and whoever awaits it comes back on its own executor:
//
//         Task<int> Store::load() {
//             co_await resumeOn(serial_); // now on the store's thread
//             co_return readCount();
//         }
//         Task<void> Controller::refresh() { // on the main executor
//             int count = co_await store_.load();
//             show(count); // back on the main executor
//         }
//
//   - Exceptions thrown in a task propagate to its awaiter (or to TaskHandle::result()).
//   - Cancellation is cooperative: `co_await checkCancellation()` throws CancelledError when
//     the token is cancelled, `co_await currentCancellation()` yields the token, and delay()
//     wakes early. Nothing is interrupted mid-step.
//
// Lifetimes: a Task owns its coroutine frame until the frame ends; the awaiting frame owns the
// child's Task while it awaits it. A started (detached) task owns itself and frees its frame
// when it ends, whether or not anyone keeps its handle. A task that never resumes (its
// executor destroyed with its resumption still queued) keeps its frame: cancel tasks and drain
// the executors at shutdown. References passed to a coroutine must outlive it; a coroutine
// lambda's captures die with the lambda, so prefer functions with parameters.
//
// A child that ends synchronously costs no stack across iterations of a loop of awaits; the
// child runs nested inside the awaiting step and the awaiter carries on without suspending.

#include "base/Cancellation.h"
#include "base/Executor.h"
#include "base/Scheduler.h"

#include <atomic>
#include <cassert>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace velmora::base {

template <typename T = void> class Task;

namespace detail {

// What every coroutine of ours carries, whatever its result.
struct PromiseBase {
    Executor* executor = nullptr; // where the coroutine runs now; not owned
    CancellationToken token;      // the token the coroutine answers to
};

template <typename P>
concept ExecutorAwarePromise = std::derived_from<P, PromiseBase>;

// The promise part shared by Task<T> for every T.
class TaskPromiseBase : public PromiseBase {
public:
    // Set by the awaiter before the child starts.
    std::coroutine_handle<> continuation;     // the awaiting coroutine; not owned
    Executor* continuationExecutor = nullptr; // the awaiter's executor; not owned
    std::exception_ptr exception;

    // The awaiter and the child each call this once, the awaiter when the child's first
    // stretch has returned control to it, the child when it has finished. Whoever comes second
    // carries on: the awaiter continues without suspending, or the child resumes the awaiter.
    bool arriveSecond() noexcept { return arrivals_.exchange(true, std::memory_order_acq_rel); }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
            TaskPromiseBase& promise = self.promise();
            const std::coroutine_handle<> continuation = promise.continuation;
            Executor* const executor = promise.continuationExecutor;
            if (!promise.arriveSecond()) {
                // The awaiter has not suspended yet; it sees we are done and continues. From
                // here on the awaiter may destroy this frame: touch nothing.
                return std::noop_coroutine();
            }
            if (executor->isCurrent()) {
                return continuation;
            }
            executor->post([continuation] { continuation.resume(); });
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { exception = std::current_exception(); }

private:
    std::atomic<bool> arrivals_{false};
};

template <typename T> class TaskPromise final : public TaskPromiseBase {
public:
    Task<T> get_return_object() noexcept;
    void return_value(T&& value) { value_.emplace(std::move(value)); }
    void return_value(const T& value) { value_.emplace(value); }
    T takeResult() {
        if (exception) {
            std::rethrow_exception(exception);
        }
        return std::move(*value_);
    }

private:
    std::optional<T> value_;
};

template <> class TaskPromise<void> final : public TaskPromiseBase {
public:
    Task<void> get_return_object() noexcept;
    void return_void() const noexcept {}
    void takeResult() const {
        if (exception) {
            std::rethrow_exception(exception);
        }
    }
};

} // namespace detail

// A lazy asynchronous operation producing a T (see the top of this file). Move-only; awaited
// once, as an rvalue: `co_await f()` or `co_await std::move(task)`. Destroying a task that has
// not started frees it without running it.
template <typename T> class [[nodiscard]] Task {
public:
    static_assert(!std::is_reference_v<T>, "a task returns values, not references");
    using promise_type = detail::TaskPromise<T>;

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    // True while this task holds a coroutine (not moved from or default constructed).
    bool isValid() const noexcept { return static_cast<bool>(handle_); }

    class Awaiter {
    public:
        explicit Awaiter(std::coroutine_handle<promise_type> child) noexcept : child_(child) {}
        bool await_ready() const noexcept { return false; }
        template <detail::ExecutorAwarePromise P>
        bool await_suspend(std::coroutine_handle<P> parent) noexcept {
            const auto child = child_;
            promise_type& promise = child.promise();
            assert(parent.promise().executor && "a task must run on an executor");
            promise.executor = parent.promise().executor;
            promise.token = parent.promise().token;
            promise.continuation = parent;
            promise.continuationExecutor = parent.promise().executor;
            child.resume();
            // Second to arrive: the child has finished, so carry on without suspending. First:
            // the child resumes us when it finishes, perhaps already on another thread, so
            // touch nothing of this frame after the exchange.
            return !promise.arriveSecond();
        }
        T await_resume() { return child_.promise().takeResult(); }

    private:
        std::coroutine_handle<promise_type> child_;
    };

    // Starts the task; the awaiting coroutine resumes with its result.
    Awaiter operator co_await() && noexcept {
        assert(handle_ && "awaiting an empty task");
        return Awaiter(handle_);
    }

private:
    friend class detail::TaskPromise<T>;
    explicit Task(std::coroutine_handle<promise_type> handle) noexcept : handle_(handle) {}

    void reset() noexcept {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }

    std::coroutine_handle<promise_type> handle_; // owned
};

namespace detail {

template <typename T> Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}

// The shared state behind TaskHandle: the outcome of a started task and who waits for it.
template <typename T> class TaskState {
public:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    bool isDone() const {
        std::lock_guard lock(mutex_);
        return done_;
    }

    void complete(std::optional<Value> value, std::exception_ptr error) {
        std::vector<std::function<void()>> callbacks;
        {
            std::lock_guard lock(mutex_);
            if (value) {
                value_.emplace(std::move(*value));
            }
            error_ = std::move(error);
            done_ = true;
            callbacks.swap(callbacks_);
        }
        for (auto& callback : callbacks) {
            callback();
        }
    }

    void onCompletion(std::function<void()> callback) {
        {
            std::lock_guard lock(mutex_);
            if (!done_) {
                callbacks_.push_back(std::move(callback));
                return;
            }
        }
        callback();
    }

    // The stored value, or the stored exception rethrown. Precondition: done.
    Value& outcome() {
        std::lock_guard lock(mutex_);
        return outcomeLocked();
    }

    // Moves the stored value out: checked and taken in one critical section, so that of
    // several racing takers exactly one gets it and the others hear it was taken.
    Value takeValue() {
        std::lock_guard lock(mutex_);
        Value taken = std::move(outcomeLocked());
        value_.reset();
        return taken;
    }

    CancellationSource cancellation;

private:
    // outcome() for a caller that holds mutex_.
    Value& outcomeLocked() {
        if (!done_) {
            throw std::logic_error("TaskHandle: the task has not finished");
        }
        if (error_) {
            std::rethrow_exception(error_);
        }
        if (!value_) {
            throw std::logic_error("TaskHandle: the result was taken already");
        }
        return *value_;
    }

    mutable std::mutex mutex_;
    bool done_ = false;                            // guarded by mutex_
    std::optional<Value> value_;                   // guarded by mutex_
    std::exception_ptr error_;                     // guarded by mutex_
    std::vector<std::function<void()>> callbacks_; // guarded by mutex_; run once, at the end
};

// A fire-and-forget coroutine that owns itself: it frees its frame when it ends.
class DetachedTask {
public:
    struct promise_type : PromiseBase {
        DetachedTask get_return_object() noexcept {
            return DetachedTask(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        std::suspend_never final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept { std::terminate(); }
    };

    std::coroutine_handle<promise_type> handle; // not owned: the coroutine frees itself

private:
    explicit DetachedTask(std::coroutine_handle<promise_type> h) noexcept : handle(h) {}
};

// Resumes without suspending, reporting the awaiting coroutine's token.
struct CancellationProbe {
    CancellationToken token;
    bool await_ready() const noexcept { return false; }
    template <ExecutorAwarePromise P> bool await_suspend(std::coroutine_handle<P> self) noexcept {
        token = self.promise().token;
        return false;
    }
};

struct CurrentCancellationAwaiter : CancellationProbe {
    CancellationToken await_resume() const noexcept { return token; }
};

struct CheckCancellationAwaiter : CancellationProbe {
    void await_resume() const { token.throwIfCancelled(); }
};

template <typename T> DetachedTask runDetached(Task<T> task, std::shared_ptr<TaskState<T>> state) {
    using Value = typename TaskState<T>::Value;
    std::optional<Value> value;
    std::exception_ptr error;
    try {
        // Scoped so that the task's frame is freed before anyone learns it has finished.
        Task<T> local = std::move(task);
        co_await CheckCancellationAwaiter{}; // cancelled before its first step: never starts
        if constexpr (std::is_void_v<T>) {
            co_await std::move(local);
            value.emplace();
        } else {
            value.emplace(co_await std::move(local));
        }
    } catch (...) {
        error = std::current_exception();
    }
    state->complete(std::move(value), std::move(error));
}

} // namespace detail

// A shared handle on a started task. Copyable; every operation is thread-safe. A default
// constructed handle names no task: it is never done and cancel() does nothing.
template <typename T> class TaskHandle {
public:
    TaskHandle() = default;

    // True once the task has finished, with a value or an exception.
    bool isDone() const { return state_ && state_->isDone(); }

    // The task's value, or its exception rethrown. Precondition: isDone() (std::logic_error
    // otherwise). For a value type, the reference lives as long as a copy of this handle.
    decltype(auto) result() const {
        if constexpr (std::is_void_v<T>) {
            state().outcome();
        } else {
            return static_cast<const T&>(state().outcome());
        }
    }

    // Moves the value out (for move-only values); works once, also when threads race for it
    // (the others get std::logic_error). Precondition as for result().
    T takeResult() requires(!std::is_void_v<T>) { return state().takeValue(); }

    // Cancels the task's token: a task that has not started never starts, a running one sees
    // the token cancelled at its next check or delay.
    void cancel() const {
        if (state_) {
            state_->cancellation.cancel();
        }
    }

    // Runs `callback` once the task has finished, on the executor it was started on; at once,
    // on this thread, when it has finished already. The callback must not throw.
    void onCompletion(std::function<void()> callback) const {
        if (state_) {
            state_->onCompletion(std::move(callback));
        }
    }

private:
    template <typename U> friend TaskHandle<U> startTask(Executor&, Task<U>);
    explicit TaskHandle(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

    detail::TaskState<T>& state() const {
        if (!state_) {
            throw std::logic_error("TaskHandle: no task");
        }
        return *state_;
    }

    std::shared_ptr<detail::TaskState<T>> state_; // shared with the running task
};

// Starts `task` on `executor` without awaiting it: its first step is posted there. It runs to
// the end even when every handle is dropped, with the handle's cancellation token.
template <typename T> TaskHandle<T> startTask(Executor& executor, Task<T> task) {
    assert(task.isValid() && "starting an empty task");
    auto state = std::make_shared<detail::TaskState<T>>();
    const auto runner = detail::runDetached(std::move(task), state).handle;
    runner.promise().executor = &executor;
    runner.promise().token = state->cancellation.token();
    executor.post([runner] { runner.resume(); });
    return TaskHandle<T>(std::move(state));
}

// Awaitable: moves the awaiting coroutine onto `executor` by posting its resumption there,
// also when that executor is current.
class ResumeOn {
public:
    explicit ResumeOn(Executor& executor) noexcept : executor_(executor) {}
    bool await_ready() const noexcept { return false; }
    template <detail::ExecutorAwarePromise P> void await_suspend(std::coroutine_handle<P> self) {
        Executor& executor = executor_;
        self.promise().executor = &executor;
        executor.post([self] { self.resume(); });
        // The coroutine may already be running on the other executor: touch nothing.
    }
    void await_resume() const noexcept {}

private:
    Executor& executor_;
};

// `co_await resumeOn(executor)`: continue on `executor`.
inline ResumeOn resumeOn(Executor& executor) noexcept {
    return ResumeOn(executor);
}

// `co_await currentCancellation()`: the running task's token, without suspending.
inline detail::CurrentCancellationAwaiter currentCancellation() noexcept {
    return {};
}

// `co_await checkCancellation()`: throws CancelledError when the running task is cancelled.
inline detail::CheckCancellationAwaiter checkCancellation() noexcept {
    return {};
}

// Finishes `seconds` after it starts, its wake-up delivered on `executor` (pass the executor
// the caller runs on to spare a hop; the awaiting task resumes on its own executor as always).
// When the task's token is cancelled first, it finishes at once with CancelledError and the
// timer is cancelled.
Task<void> delay(Scheduler& scheduler, Executor& executor, double seconds);

} // namespace velmora::base
