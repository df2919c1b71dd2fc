#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora::base {

// Threads that share the iterations of one loop with the thread that runs it: for work made of
// many independent blocking calls, such as examining a thousand bundles. Unlike an executor it
// returns only when every iteration has run, so the caller keeps its place in its own actor.
class WorkerPool {
public:
    // A pool of `helperThreads` threads beside the caller; with none, every loop runs on the
    // caller alone. The threads start with the first loop that can use them.
    explicit WorkerPool(std::size_t helperThreads);
    // Stops and joins the threads. Must not run while a loop runs.
    ~WorkerPool();

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Calls `body(i)` once for every i below `count`, on the calling thread and the pool's, and
    // returns when every call has returned. When a call throws, the indices not yet begun are
    // skipped and the first exception is rethrown here. One loop at a time: a second caller
    // waits for the first. Must not be called from inside `body`. Fewer than two `grain`s of
    // iterations run on the caller alone: not worth waking the threads for.
    void forEach(std::size_t count, const std::function<void(std::size_t)>& body,
                 std::size_t grain = 1);

    // How many threads help the caller.
    std::size_t helperThreads() const { return helperCount_; }

    // One fewer than this machine's hardware threads (the caller is the last), at most `limit`.
    static std::size_t helpersForThisMachine(std::size_t limit = 15);

private:
    struct Loop;

    void startThreads();
    void runHelper();
    static void work(Loop& loop);

    const std::size_t helperCount_;
    std::mutex loopMutex_; // held by the caller for a whole loop
    std::mutex mutex_;
    std::condition_variable wake_;         // a loop began, or the pool stops
    std::shared_ptr<Loop> loop_ = nullptr; // guarded by mutex_; the last loop begun
    bool stopping_ = false;                // guarded by mutex_
    std::vector<std::thread> threads_;     // started under loopMutex_
};

} // namespace velmora::base
