#include "base/SerialExecutor.h"

#include <cstdio>
#include <cstdlib>

namespace velmora::base {

SerialExecutor::SerialExecutor() : worker_([this] { runWorker(); }) {}

SerialExecutor::~SerialExecutor() {
    if (isCurrent()) {
        // Joining itself would deadlock; the owner has let the last reference go on the wrong
        // thread.
        std::fputs("SerialExecutor destroyed on its own worker thread\n", stderr);
        std::abort();
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void SerialExecutor::post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    wake_.notify_one();
}

bool SerialExecutor::isCurrent() const {
    return std::this_thread::get_id() == worker_.get_id();
}

void SerialExecutor::runWorker() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) {
            return; // stopping, and everything has run
        }
        auto work = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        work();
        work = nullptr; // release what the work captured before taking the lock again
        lock.lock();
    }
}

} // namespace velmora::base
