#pragma once

#include "base/Executor.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace velmora::base {

// An actor's executor: one worker thread running posted work in FIFO order. Work must not throw.
class SerialExecutor final : public Executor {
public:
    // Starts the worker thread.
    SerialExecutor();
    // Runs every queued item (and whatever they post) to the end, then joins the worker. Must
    // not be called from the worker itself.
    ~SerialExecutor() override;

    SerialExecutor(const SerialExecutor&) = delete;
    SerialExecutor& operator=(const SerialExecutor&) = delete;

    // Queues `work` for the worker. Thread-safe.
    void post(std::function<void()> work) override;
    // True on the worker thread.
    bool isCurrent() const override;

private:
    void runWorker();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_; // guarded by mutex_
    bool stopping_ = false;                   // guarded by mutex_; set by the destructor
    std::thread worker_;                      // last, so it starts after the fields above
};

} // namespace velmora::base
