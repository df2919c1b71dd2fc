#include "live/FileDescriptor.h"

#include <unistd.h>

namespace velmora::live {

void FileDescriptor::reset(int fd) {
    if (fd_ >= 0) {
        ::close(fd_); // on Linux the descriptor is released even when close reports EINTR
    }
    fd_ = fd;
}

} // namespace velmora::live
