#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace velmora::catalog {

// Counts the callbacks a watcher makes from its own thread and lets a test wait for them.
// Whoever it hands a callback to must let go of it before the counter goes: a callback still
// held when the counter is destroyed fails the test, since a late call would touch a destroyed
// object.
class CallbackCounter {
public:
    CallbackCounter() = default;
    ~CallbackCounter() { EXPECT_EQ(holders_.use_count(), 1) << "a callback outlives its counter"; }

    CallbackCounter(const CallbackCounter&) = delete;
    CallbackCounter& operator=(const CallbackCounter&) = delete;

    std::function<void()> callback() {
        return [this, holder = holders_] {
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
    std::shared_ptr<const int> holders_ = std::make_shared<const int>(0); // one per callback
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};

} // namespace velmora::catalog
