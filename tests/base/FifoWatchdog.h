#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

namespace velmora::base::testing {

// Runs `call` on a thread of its own and tells whether it returned without waiting on the named
// pipe `fifo`. A call still running after ten seconds is taken to wait on the pipe: its write
// end is opened and closed, so that a reader blocked in open or read sees the end and returns.
template <typename Call>
bool returnsWithoutWaitingOn(const std::filesystem::path& fifo, Call call) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread worker([&] {
        call();
        done.set_value();
    });
    const bool returned = finished.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!returned) {
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) {
            ::close(writer);
        }
    }
    worker.join();
    return returned;
}

} // namespace velmora::base::testing
