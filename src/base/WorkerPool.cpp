#include "base/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <exception>

#include <pthread.h>

namespace velmora::base {

struct WorkerPool::Loop {
    Loop(const std::function<void(std::size_t)>& body, std::size_t count)
        : body(body), count(count) {}

    const std::function<void(std::size_t)>& body;
    const std::size_t count;
    std::atomic<std::size_t> next{0};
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
    Loop loop(body, count);
    {
        std::lock_guard lock(mutex_);
        loop_ = &loop;
        ++loopNumber_;
    }
    wake_.notify_all();
    work(loop);
    {
        // No helper joins once the loop is withdrawn; those inside it are waited for.
        std::unique_lock lock(mutex_);
        loop_ = nullptr;
        finished_.wait(lock, [this] { return busyHelpers_ == 0; });
    }
    if (loop.error) {
        std::rethrow_exception(loop.error);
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
    std::uint64_t seen = 0;
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || loopNumber_ != seen; });
        if (stopping_) {
            return;
        }
        seen = loopNumber_;
        if (loop_ == nullptr) {
            continue; // that loop ended before this thread woke
        }
        Loop& loop = *loop_;
        ++busyHelpers_;
        lock.unlock();
        work(loop);
        lock.lock();
        if (--busyHelpers_ == 0) {
            finished_.notify_all();
        }
    }
}

void WorkerPool::work(Loop& loop) {
    while (!loop.failed.load(std::memory_order_relaxed)) {
        const std::size_t i = loop.next.fetch_add(1, std::memory_order_relaxed);
        if (i >= loop.count) {
            return;
        }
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
}

} // namespace velmora::base
