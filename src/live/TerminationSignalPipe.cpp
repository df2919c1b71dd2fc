#include "live/TerminationSignalPipe.h"

#include "base/SystemError.h"

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <stdexcept>

namespace velmora::live {
namespace {

// The one piece of process-wide state: a signal handler can reach nothing else. -1 while no
// pipe is installed. A lock-free atomic is safe to read inside the handler.
std::atomic<int> installedWriteEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void noteTerminationSignal(int) {
    const int savedErrno = errno;
    const int fd = installedWriteEnd.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const char byte = 'T';
        // A full pair already reads as readable; a lost byte only undercounts.
        [[maybe_unused]] const ssize_t wrote = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

TerminationSignalPipe::TerminationSignalPipe() {
    int ends[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) {
        throw base::SystemError::fromErrno(errno);
    }
    readEnd_.reset(ends[0]);
    writeEnd_.reset(ends[1]);
    int expected = -1;
    if (!installedWriteEnd.compare_exchange_strong(expected, writeEnd_.get())) {
        throw std::logic_error("a termination signal pipe is installed already");
    }
    struct sigaction action {};
    action.sa_handler = noteTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &action, &previous_) != 0) {
        const int error = errno;
        installedWriteEnd.store(-1);
        throw base::SystemError::fromErrno(error);
    }
}

TerminationSignalPipe::~TerminationSignalPipe() {
    ::sigaction(SIGTERM, &previous_, nullptr);
    installedWriteEnd.store(-1);
}

int TerminationSignalPipe::takeSignals() {
    int count = 0;
    char buffer[64];
    for (;;) {
        const ssize_t got = ::read(readEnd_.get(), buffer, sizeof buffer);
        if (got > 0) {
            count += static_cast<int>(got);
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        return count; // drained (EAGAIN), or the pair is gone
    }
}

} // namespace velmora::live
