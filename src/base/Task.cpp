#include "base/Task.h"

namespace velmora::base {
namespace {

// What the timer, the cancellation callback and the suspending coroutine share while a delay
// waits. Owned jointly by the timer's work and the cancellation callback.
class DelayWait {
public:
    DelayWait(std::coroutine_handle<> waiter, Executor& executor)
        : waiter_(waiter), executor_(executor) {}

    // Called by the timer and by the cancellation callback; the first one wins.
    bool claim() noexcept { return !claimed_.exchange(true, std::memory_order_acq_rel); }

    void markCancelled() noexcept { cancelled_.store(true, std::memory_order_release); }
    bool wasCancelled() const noexcept { return cancelled_.load(std::memory_order_acquire); }

    // Called once when the coroutine has finished suspending and once by the winning event;
    // the second call resumes the coroutine. Only the timer, running on the target executor,
    // resumes it inline; everyone else posts.
    void arrive(bool mayResumeInline) {
        if (arrivals_.fetch_add(1, std::memory_order_acq_rel) != 1) {
            return;
        }
        const auto waiter = waiter_;
        if (mayResumeInline && executor_.isCurrent()) {
            waiter.resume();
        } else {
            executor_.post([waiter] { waiter.resume(); });
        }
    }

private:
    std::coroutine_handle<> waiter_; // not owned
    Executor& executor_;
    std::atomic<bool> claimed_{false};
    std::atomic<bool> cancelled_{false};
    std::atomic<int> arrivals_{0};
};

class DelayAwaiter {
public:
    DelayAwaiter(Scheduler& scheduler, Executor& executor, double seconds)
        : scheduler_(scheduler), executor_(executor), seconds_(seconds) {}

    bool await_ready() const noexcept { return false; }

    template <detail::ExecutorAwarePromise P> bool await_suspend(std::coroutine_handle<P> self) {
        const CancellationToken token = self.promise().token;
        if (token.isCancelled()) {
            cancelledEarly_ = true;
            return false;
        }
        self.promise().executor = &executor_;
        auto wait = std::make_shared<DelayWait>(self, executor_);
        wait_ = wait;
        const TimerHandle timer = scheduler_.schedule(seconds_, [wait] {
            if (wait->claim()) {
                wait->arrive(true);
            }
        });
        registration_ = token.onCancel([wait, timer] {
            if (wait->claim()) {
                timer.cancel();
                wait->markCancelled();
                wait->arrive(false);
            }
        });
        // The timer or the cancellation may have come already; if so this resumes the
        // coroutine, perhaps on another thread. Touch nothing of this frame afterwards.
        wait->arrive(false);
        return true;
    }

    void await_resume() {
        registration_.reset(); // waits for a cancellation callback running on another thread
        if (cancelledEarly_ || wait_->wasCancelled()) {
            throw CancelledError();
        }
    }

private:
    Scheduler& scheduler_;
    Executor& executor_;
    double seconds_ = 0;
    bool cancelledEarly_ = false;
    std::shared_ptr<DelayWait> wait_;
    CancellationRegistration registration_;
};

} // namespace

Task<void> delay(Scheduler& scheduler, Executor& executor, double seconds) {
    co_await DelayAwaiter(scheduler, executor, seconds);
}

} // namespace velmora::base
