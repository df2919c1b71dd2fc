#include "live/InheritedDescriptors.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>

namespace velmora::live {
namespace {

constexpr int kFirstInherited = 3; // after standard input, output and error
// The kernel's own default ceiling (fs.nr_open), for a soft limit that cannot be read.
constexpr int kMostDescriptors = 1 << 20;

bool markOne(int fd) {
    const int flags = ::fcntl(fd, F_GETFD);
    return flags >= 0 &&
           ((flags & FD_CLOEXEC) != 0 || ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC) == 0);
}

// The descriptor a /proc listing entry names; -1 for ".", ".." and anything else.
int descriptorNamed(const char* name) {
    if (*name == '\0') {
        return -1;
    }
    int fd = 0;
    for (; *name != '\0'; ++name) {
        if (*name < '0' || *name > '9' || fd > (INT_MAX - 9) / 10) {
            return -1;
        }
        fd = fd * 10 + (*name - '0');
    }
    return fd;
}

// Marks each descriptor that `listing` names, reading it with the bare system call into a
// buffer on the stack. False when the listing cannot be read.
bool markListed(const char* listing) {
    const int folder = ::open(listing, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        return false;
    }
    alignas(dirent64) char buffer[2048];
    bool complete = true;
    for (;;) {
        const ssize_t size = ::getdents64(folder, buffer, sizeof buffer);
        if (size == 0) {
            break;
        }
        if (size < 0) {
            complete = false;
            break;
        }
        for (ssize_t offset = 0; offset < size;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
            const int fd = descriptorNamed(entry->d_name);
            // A descriptor closed meanwhile is no longer inherited either.
            if (fd >= kFirstInherited && fd != folder && !markOne(fd) && errno != EBADF) {
                complete = false;
            }
            offset += entry->d_reclen;
        }
    }
    ::close(folder);
    return complete;
}

} // namespace

int InheritedDescriptors::systemCloseRange(unsigned int first, unsigned int last, int flags) {
    return ::close_range(first, last, flags);
}

InheritedDescriptors InheritedDescriptors::ofThisProcess() {
    InheritedDescriptors descriptors;
    rlimit limit{};
    descriptors.limit =
        ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur <= kMostDescriptors
            ? static_cast<int>(limit.rlim_cur)
            : kMostDescriptors;
    return descriptors;
}

bool InheritedDescriptors::markCloseOnExec() const {
    // The flag form of close_range came with Linux 5.11; older kernels and some sandboxes
    // refuse it (ENOSYS, EINVAL, EPERM).
    if (closeRange != nullptr && closeRange(kFirstInherited, ~0U, CLOSE_RANGE_CLOEXEC) == 0) {
        return true;
    }
    if (listing != nullptr && markListed(listing)) {
        return true;
    }
    bool complete = true;
    for (int fd = kFirstInherited; fd < limit; ++fd) {
        if (!markOne(fd) && errno != EBADF) {
            complete = false;
        }
    }
    return complete;
}

} // namespace velmora::live
