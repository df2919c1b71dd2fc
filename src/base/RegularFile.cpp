#include "base/RegularFile.h"

#include "base/SystemError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>

namespace velmora::base {
namespace {

constexpr std::size_t kChunkSize = std::size_t{64} << 10;

[[noreturn]] void fail(int errnum) {
    throw SystemError::fromErrno(errnum);
}

// Refuses what is not a regular file of at most `maxBytes`.
void requireRegular(const struct stat& info, std::size_t maxBytes) {
    if (S_ISDIR(info.st_mode)) {
        fail(EISDIR);
    }
    if (!S_ISREG(info.st_mode)) {
        fail(EINVAL);
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        fail(EFBIG);
    }
}

// Closes the descriptor it holds.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { ::close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }

private:
    int fd_ = -1;
};

int openWithoutBlocking(const std::filesystem::path& path) {
    for (;;) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd >= 0) {
            return fd;
        }
        if (errno != EINTR) {
            fail(errno);
        }
    }
}

std::size_t readOnce(int fd, char* data, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd, data, size);
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            fail(errno);
        }
    }
}

} // namespace

Bytes readRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    // Looked at first, so that opening never touches a device or wakes a pipe's writer.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        fail(errno);
    }
    requireRegular(info, maxBytes);
    const Descriptor descriptor(openWithoutBlocking(path));
    if (::fstat(descriptor.get(), &info) != 0) {
        fail(errno);
    }
    requireRegular(info, maxBytes);

    // One byte past the limit is read, so that a file that grew since fstat is still caught.
    const std::size_t limit =
        maxBytes == std::numeric_limits<std::size_t>::max() ? maxBytes : maxBytes + 1;
    Bytes bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() >= limit) {
                break;
            }
            bytes.resize(std::min(limit, bytes.size() + kChunkSize));
        }
        const std::size_t got =
            readOnce(descriptor.get(), bytes.data() + filled, bytes.size() - filled);
        if (got == 0) {
            break;
        }
        filled += got;
    }
    if (filled > maxBytes) {
        fail(EFBIG);
    }
    bytes.resize(filled);
    return bytes;
}

} // namespace velmora::base
