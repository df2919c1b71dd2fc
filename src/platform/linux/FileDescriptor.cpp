#include "platform/linux/FileDescriptor.h"

#include <unistd.h>

namespace velmora::platform_linux {

void FileDescriptor::reset(int fd) {
    if (fd_ >= 0) {
        ::close(fd_); // on Linux the descriptor is released even when close reports EINTR
    }
    fd_ = fd;
}

} // namespace velmora::platform_linux
