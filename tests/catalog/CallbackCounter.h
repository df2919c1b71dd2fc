#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace velmora::catalog {

// Counts the callbacks a watcher makes from its own thread and lets a test wait for them.
class CallbackCounter {
public:
    std::function<void()> callback() {
        return [this] {
            std::lock_guard guard(mutex_);
            ++count_;
            changed_.notify_all();
        };
    }
    // Waits (boundedly: for waits that should end in milliseconds) until `count` were made.
    bool waitFor(int count) {
        std::unique_lock guard(mutex_);
        return changed_.wait_for(guard, std::chrono::seconds(20), [&] { return count_ >= count; });
    }
    int count() {
        std::lock_guard guard(mutex_);
        return count_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};

} // namespace velmora::catalog
