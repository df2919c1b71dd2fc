#include "base/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>

#include <pthread.h>

namespace velmora::base {

// One loop, shared by the caller and the helpers that joined it. A helper may still hold it,
// about to find nothing left to take, after the caller has returned: only the counters are
// touched then, never the body.
struct WorkerPool::Loop {
    Loop(const std::function<void(std::size_t)>& body, std::size_t count)
        : body(body), count(count) {}

    const std::function<void(std::size_t)>& body; // called only for an index taken below count
    const std::size_t count;
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> finished{0}; // indices run, or skipped after a failure
    std::atomic<bool> failed{false};
    std::mutex errorMutex;
    std::exception_ptr error = nullptr; // the first failure; guarded by errorMutex
};

WorkerPool::WorkerPool(std::size_t helperThreads) : helperCount_(helperThreads) {}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_) {
        thread.join();
    }
}

void WorkerPool::forEach(std::size_t count, const std::function<void(std::size_t)>& body,
                         std::size_t grain) {
    if (helperCount_ == 0 || count < 2 * std::max<std::size_t>(grain, 1)) {
        for (std::size_t i = 0; i < count; ++i) {
            body(i);
        }
        return;
    }
    std::lock_guard loopLock(loopMutex_);
    if (threads_.empty()) {
        startThreads();
    }
    const auto loop = std::make_shared<Loop>(body, count);
    {
        std::lock_guard lock(mutex_);
        loop_ = loop;
    }
    // Waking a thread costs the waker a few microseconds, so the caller wakes one and each
    // helper that finds work left wakes the next.
    wake_.notify_one();
    work(*loop);
    // Only the calls still running are waited for, not the helpers: one that joins the loop
    // from now on finds nothing left to take. The next loop replaces it.
    for (std::size_t seen = loop->finished.load(); seen != count; seen = loop->finished.load()) {
        loop->finished.wait(seen);
    }
    if (loop->error) {
        std::rethrow_exception(loop->error);
    }
}

std::size_t WorkerPool::helpersForThisMachine(std::size_t limit) {
    const std::size_t hardware = std::thread::hardware_concurrency();
    return std::min(hardware > 1 ? hardware - 1 : 0, limit);
}

void WorkerPool::startThreads() {
    threads_.reserve(helperCount_);
    for (std::size_t i = 0; i < helperCount_; ++i) {
        threads_.emplace_back([this] { runHelper(); });
    }
}

void WorkerPool::runHelper() {
    ::pthread_setname_np(::pthread_self(), "velmora-pool"); // as tools list the threads
    std::unique_lock lock(mutex_);
    std::shared_ptr<Loop> last;
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || (loop_ != nullptr && loop_ != last); });
        if (stopping_) {
            return;
        }
        last = loop_;
        lock.unlock();
        if (last->next.load(std::memory_order_relaxed) < last->count) {
            wake_.notify_one();
        }
        work(*last);
        lock.lock();
    }
}

void WorkerPool::work(Loop& loop) {
    for (;;) {
        const std::size_t i = loop.next.fetch_add(1, std::memory_order_relaxed);
        if (i >= loop.count) {
            return;
        }
        if (!loop.failed.load(std::memory_order_relaxed)) {
            try {
                loop.body(i);
            } catch (...) {
                std::lock_guard lock(loop.errorMutex);
                if (!loop.error) {
                    loop.error = std::current_exception();
                }
                loop.failed.store(true, std::memory_order_relaxed);
            }
        }
        // Release: what the call wrote is seen by the caller once it sees the count.
        if (loop.finished.fetch_add(1, std::memory_order_acq_rel) + 1 == loop.count) {
            loop.finished.notify_all();
        }
    }
}

} // namespace velmora::base
