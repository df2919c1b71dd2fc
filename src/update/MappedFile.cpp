/*
 * Opens a file, checks through the descriptor that it is a regular one, and maps it privately for
 * reading. The descriptor is closed at the end, since a mapping stays valid without it.
 */
#include "update/MappedFile.h"

#include "base/SystemError.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace velmora::update {

MappedFile::MappedFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        throw base::SystemError::fromErrno(errno);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISREG(info.st_mode) ? errno : EINVAL;
        ::close(fd);
        throw base::SystemError::fromErrno(error);
    }
    size_ = static_cast<std::size_t>(info.st_size);
    // mmap rejects a length of zero, so an empty file keeps a null pointer and bytes() gives an
    // empty view.
    if (size_ > 0) {
        data_ = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (data_ == MAP_FAILED) {
            // Saved first because close may overwrite errno.
            const int error = errno;
            data_ = nullptr;
            ::close(fd);
            throw base::SystemError::fromErrno(error);
        }
    }
    ::close(fd);
}

MappedFile::~MappedFile() {
    if (data_ != nullptr) {
        ::munmap(data_, size_);
    }
}

// Empties the source, so only one object unmaps the memory.
MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

} // namespace velmora::update
