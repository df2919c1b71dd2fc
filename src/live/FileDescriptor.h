#pragma once

#include <utility>

namespace velmora::live {

// Owns one open file descriptor and closes it when it goes; -1 holds none.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            reset(std::exchange(other.fd_, -1));
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    // The descriptor, or -1.
    int get() const { return fd_; }
    // True while a descriptor is held.
    bool isOpen() const { return fd_ >= 0; }
    // Closes the held descriptor (errors ignored) and holds `fd` instead.
    void reset(int fd = -1);

private:
    int fd_ = -1;
};

} // namespace velmora::live
