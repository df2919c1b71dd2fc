#include "base/LiveFileSystem.h"

#include "base/SystemError.h"
#include "base/Uuid.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace velmora::base {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kChunkSize = std::size_t{64} << 10;

[[noreturn]] void fail(int errnum) {
    throw SystemError::fromErrno(errnum);
}

// Owns one open file descriptor.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }

    // Gives the descriptor up without closing it.
    int release() { return std::exchange(fd_, -1); }

    // Closes now and reports a failure; EINTR still releases the descriptor on Linux.
    void close() {
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0 && errno != EINTR) {
            fail(errno);
        }
    }

private:
    int fd_ = -1;
};

int openRetrying(const fs::path& path, int flags, mode_t mode = 0) {
    for (;;) {
        const int fd = ::open(path.c_str(), flags, mode);
        if (fd >= 0 || errno != EINTR) {
            return fd;
        }
    }
}

// One write(2), retried on EINTR; the count it wrote.
std::size_t writeOnce(int fd, const char* data, std::size_t size) {
    for (;;) {
        const ssize_t written = ::write(fd, data, size);
        if (written >= 0) {
            return static_cast<std::size_t>(written);
        }
        if (errno != EINTR) {
            fail(errno);
        }
    }
}

void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const std::size_t written = writeOnce(fd, data, size);
        if (written == 0) {
            fail(EIO); // a regular file that takes nothing will never take the rest
        }
        data += written;
        size -= written;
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

void syncDescriptor(int fd) {
    if (::fsync(fd) != 0) {
        fail(errno);
    }
}

fs::path folderOf(const fs::path& path) {
    fs::path folder = path.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// Makes the folder's entries (a new or renamed name) durable.
void syncFolder(const fs::path& folder) {
    const int fd = openRetrying(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        fail(errno);
    }
    Descriptor descriptor(fd);
    // Some file systems cannot sync a directory at all; their entries are as durable as
    // they get.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        fail(errno);
    }
    descriptor.close();
}

struct stat lstatOrFail(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        fail(errno);
    }
    return info;
}

// The lstat of `path`; nothing when it does not exist.
std::optional<struct stat> lstatIfPresent(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return std::nullopt;
        }
        fail(errno);
    }
    return info;
}

FileType typeOfMode(mode_t mode) {
    if (S_ISREG(mode)) {
        return FileType::regular;
    }
    if (S_ISDIR(mode)) {
        return FileType::directory;
    }
    if (S_ISLNK(mode)) {
        return FileType::symbolicLink;
    }
    return FileType::other;
}

int renameNoReplace(const fs::path& from, const fs::path& to) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 28))
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
#else
    return static_cast<int>(
        ::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE));
#endif
}

class LiveWritableFile final : public WritableFile {
public:
    LiveWritableFile(int fd, fs::path folder)
        : descriptor_(std::make_unique<Descriptor>(fd)), folder_(std::move(folder)) {}
    LiveWritableFile(const LiveWritableFile&) = delete;
    LiveWritableFile& operator=(const LiveWritableFile&) = delete;

    std::size_t write(const char* data, std::size_t size) override {
        if (descriptor_ == nullptr) {
            fail(EBADF);
        }
        return writeOnce(descriptor_->get(), data, size);
    }

    void close() override {
        // Taken out first: the descriptor is released on every path, also when syncing fails.
        const std::unique_ptr<Descriptor> descriptor = std::move(descriptor_);
        if (descriptor == nullptr) {
            fail(EBADF);
        }
        syncDescriptor(descriptor->get());
        descriptor->close();
        syncFolder(folder_); // the new name must survive a crash too
    }

private:
    std::unique_ptr<Descriptor> descriptor_; // null once closed
    fs::path folder_;
};

// Holds an flock on its descriptor; closing the descriptor releases it.
class LiveFileLock final : public FileLock {
public:
    explicit LiveFileLock(int fd) : descriptor_(fd) {}
    LiveFileLock(const LiveFileLock&) = delete;
    LiveFileLock& operator=(const LiveFileLock&) = delete;

private:
    Descriptor descriptor_;
};

void copyFileContents(int from, int to) {
    std::string buffer(kChunkSize, '\0');
    for (;;) {
        const std::size_t got = readOnce(from, buffer.data(), buffer.size());
        if (got == 0) {
            return;
        }
        writeAll(to, buffer.data(), got);
    }
}

std::string readLink(const fs::path& path, std::size_t sizeHint) {
    std::string target(std::max<std::size_t>(sizeHint, 64) + 1, '\0');
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) {
            fail(errno);
        }
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            return target;
        }
        target.resize(target.size() * 2); // the link changed under us; try a larger buffer
    }
}

// Copies one entry whose lstat is `info`. `created` turns true once `to` exists, so that the
// caller knows whether a failure left something of ours behind.
void copyEntry(const fs::path& from, const fs::path& to, const struct stat& info, bool& created) {
    const mode_t permissions = info.st_mode & 07777;
    if (S_ISDIR(info.st_mode)) {
        if (::mkdir(to.c_str(), 0700) != 0) {
            fail(errno);
        }
        created = true;
        DIR* directory = ::opendir(from.c_str());
        if (directory == nullptr) {
            fail(errno);
        }
        std::vector<std::string> names;
        {
            std::unique_ptr<DIR, int (*)(DIR*)> closer(directory, ::closedir);
            for (;;) {
                errno = 0;
                const dirent* entry = ::readdir(directory);
                if (entry == nullptr) {
                    if (errno != 0) {
                        fail(errno);
                    }
                    break;
                }
                const std::string_view name = entry->d_name;
                if (name != "." && name != "..") {
                    names.emplace_back(name);
                }
            }
        }
        for (const std::string& name : names) {
            bool childCreated = false;
            copyEntry(from / name, to / name, lstatOrFail(from / name), childCreated);
        }
        // Last, so that a read-only source folder can still be filled.
        if (::chmod(to.c_str(), permissions) != 0) {
            fail(errno);
        }
        return;
    }
    if (S_ISREG(info.st_mode)) {
        const int source = openRetrying(from, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (source < 0) {
            fail(errno);
        }
        Descriptor input(source);
        const int target = openRetrying(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (target < 0) {
            fail(errno);
        }
        created = true;
        Descriptor output(target);
        copyFileContents(input.get(), output.get());
        if (::fchmod(output.get(), permissions) != 0) {
            fail(errno);
        }
        output.close();
        return;
    }
    if (S_ISLNK(info.st_mode)) {
        const std::string target = readLink(from, static_cast<std::size_t>(info.st_size));
        if (::symlink(target.c_str(), to.c_str()) != 0) {
            fail(errno);
        }
        created = true;
        return;
    }
    // Sockets, pipes and devices have no bytes to copy; leaving them out would be a silent gap.
    fail(ENOTSUP);
}

} // namespace

Bytes LiveFileSystem::readAll(const fs::path& path, std::size_t maxBytes) const {
    // O_NONBLOCK keeps a named pipe in the file's place from blocking the caller forever.
    const int fd = openRetrying(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        fail(errno);
    }
    Descriptor descriptor(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        fail(errno);
    }
    if (S_ISDIR(info.st_mode)) {
        fail(EISDIR);
    }
    if (info.st_size > 0 && static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        fail(EFBIG);
    }

    Bytes bytes;
    if (S_ISREG(info.st_mode)) {
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    }
    // Read one byte past the limit so that a file that grew since fstat is still caught.
    const std::size_t limit =
        maxBytes == std::numeric_limits<std::size_t>::max() ? maxBytes : maxBytes + 1;
    // Scratch space left uninitialised: growing `bytes` by a zero-filled chunk per read made
    // reading many small files several times slower than the reads themselves.
    std::array<char, kChunkSize> chunk;
    for (;;) {
        const std::size_t want = std::min(kChunkSize, limit - bytes.size());
        const std::size_t got = readOnce(fd, chunk.data(), want);
        bytes.append(chunk.data(), got);
        if (bytes.size() > maxBytes) {
            fail(EFBIG);
        }
        if (got == 0) {
            break;
        }
    }
    descriptor.close();
    return bytes;
}

ReplaceResult LiveFileSystem::replaceAtomically(const fs::path& path, const Bytes& bytes,
                                                unsigned mode) {
    const fs::path name = path.filename();
    if (name.empty()) {
        fail(EISDIR); // "folder/" names no file
    }
    const fs::path folder = folderOf(path);
    // Appended piece by piece: GCC 12 gives a false -Wrestrict for "." + name + ... at -O3.
    std::string hidden(".");
    hidden.append(name.string()).append(".XXXXXX");
    std::string temporary = (folder / hidden).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        fail(errno);
    }
    Descriptor descriptor(fd);
    try {
        if (::fchmod(fd, static_cast<mode_t>(mode & 07777)) != 0) {
            fail(errno);
        }
        writeAll(fd, bytes.data(), bytes.size());
        syncDescriptor(fd);
        descriptor.close();
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            fail(errno);
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    try {
        syncFolder(folder);
    } catch (const SystemError& error) {
        return ReplaceResult{error};
    }
    return {};
}

void LiveFileSystem::replaceWithLink(const fs::path& source, const fs::path& target) {
    const fs::path name = target.filename();
    if (name.empty()) {
        fail(EISDIR);
    }
    const fs::path folder = folderOf(target);
    // link(2) never replaces, so the new name is made under a fresh hidden name first.
    for (int attempt = 0;; ++attempt) {
        std::string hidden(".");
        hidden.append(name.string()).append(".").append(Uuid::random().text());
        const fs::path temporary = folder / hidden;
        if (::link(source.c_str(), temporary.c_str()) != 0) {
            if (errno == EEXIST && attempt < 3) {
                continue;
            }
            fail(errno);
        }
        if (::rename(temporary.c_str(), target.c_str()) != 0) {
            const int error = errno;
            ::unlink(temporary.c_str());
            fail(error);
        }
        return;
    }
}

void LiveFileSystem::append(const fs::path& path, const Bytes& bytes, unsigned mode) {
    const int fd = openRetrying(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC,
                                static_cast<mode_t>(mode & 07777));
    if (fd < 0) {
        fail(errno);
    }
    Descriptor descriptor(fd);
    writeAll(fd, bytes.data(), bytes.size());
    descriptor.close();
}

std::unique_ptr<WritableFile> LiveFileSystem::createExclusive(const fs::path& path, unsigned mode) {
    // O_EXCL already refuses a link in the name's place; O_NOFOLLOW says so where it matters.
    const int fd = openRetrying(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                static_cast<mode_t>(mode & 07777));
    if (fd < 0) {
        if (errno == EEXIST) {
            return nullptr;
        }
        fail(errno);
    }
    return std::make_unique<LiveWritableFile>(fd, folderOf(path));
}

int LiveFileSystem::renameExclusive(const fs::path& from, const fs::path& to) {
    return renameNoReplace(from, to) == 0 ? 0 : errno;
}

void LiveFileSystem::createDirectories(const fs::path& path, unsigned mode) {
    if (path.empty()) {
        fail(ENOENT);
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        return;
    }
    fs::path current;
    for (const fs::path& part : path) {
        if (part.empty()) {
            continue; // the trailing separator of "a/b/"
        }
        current /= part;
        if (::mkdir(current.c_str(), static_cast<mode_t>(mode & 07777)) == 0) {
            continue;
        }
        const int error = errno;
        // An existing folder is fine whatever mkdir said about it (EEXIST, EROFS, EACCES).
        if (::stat(current.c_str(), &info) == 0) {
            if (S_ISDIR(info.st_mode)) {
                continue;
            }
            fail(ENOTDIR);
        }
        fail(error);
    }
}

std::optional<FileType> LiveFileSystem::typeOf(const fs::path& path) const {
    const auto info = lstatIfPresent(path);
    if (!info) {
        return std::nullopt;
    }
    return typeOfMode(info->st_mode);
}

std::optional<FileStatus> LiveFileSystem::status(const fs::path& path) const {
    const auto info = lstatIfPresent(path);
    if (!info) {
        return std::nullopt;
    }
    const auto nanoseconds = [](const timespec& time) {
        return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
    };
    return FileStatus{typeOfMode(info->st_mode),
                      static_cast<std::uint64_t>(info->st_dev),
                      static_cast<std::uint64_t>(info->st_ino),
                      static_cast<std::uint64_t>(info->st_size),
                      nanoseconds(info->st_mtim),
                      nanoseconds(info->st_ctim)};
}

bool LiveFileSystem::exists(const fs::path& path) const {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::vector<std::string> LiveFileSystem::list(const fs::path& directory) const {
    // getdents64 into a buffer of our own: opendir adds an fstat and a large allocation per
    // folder, which a scan that lists one small folder per bundle pays a thousand times.
    const int fd = openRetrying(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        fail(errno);
    }
    Descriptor descriptor(fd);
    alignas(dirent64) std::array<char, 16 * 1024> buffer;
    std::vector<std::string> names;
    for (;;) {
        const ssize_t got = ::getdents64(fd, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(errno);
        }
        if (got == 0) {
            return names;
        }
        for (ssize_t offset = 0; offset < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer.data() + offset);
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") {
                names.emplace_back(name);
            }
            offset += entry->d_reclen;
        }
    }
}

void LiveFileSystem::remove(const fs::path& path) {
    if (::unlink(path.c_str()) == 0) {
        return;
    }
    const int error = errno;
    // Linux answers EISDIR for a directory; POSIX also allows EPERM.
    if (error == EISDIR || (error == EPERM && S_ISDIR(lstatOrFail(path).st_mode))) {
        if (::rmdir(path.c_str()) != 0) {
            fail(errno);
        }
        return;
    }
    fail(error);
}

void LiveFileSystem::removeAll(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return;
        }
        fail(errno);
    }
    if (S_ISDIR(info.st_mode)) {
        for (const std::string& name : list(path)) {
            removeAll(path / name);
        }
        if (::rmdir(path.c_str()) != 0 && errno != ENOENT) {
            fail(errno);
        }
        return;
    }
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        fail(errno);
    }
}

void LiveFileSystem::copyTree(const fs::path& from, const fs::path& to) {
    const struct stat info = lstatOrFail(from);
    struct stat existing {};
    if (::lstat(to.c_str(), &existing) == 0) {
        fail(EEXIST);
    }
    if (errno != ENOENT) {
        fail(errno);
    }
    bool created = false;
    try {
        copyEntry(from, to, info, created);
    } catch (...) {
        if (created) {
            try {
                removeAll(to);
            } catch (const SystemError&) {
                // The first failure is the one to report.
            }
        }
        throw;
    }
}

std::unique_ptr<FileLock> LiveFileSystem::tryLockExclusive(const fs::path& path, unsigned mode) {
    const int fd = openRetrying(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                                static_cast<mode_t>(mode & 07777));
    if (fd < 0) {
        fail(errno);
    }
    Descriptor descriptor(fd);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            break;
        }
        if (errno == EWOULDBLOCK) {
            return nullptr;
        }
        if (errno != EINTR) {
            fail(errno);
        }
    }
    auto lock = std::make_unique<LiveFileLock>(fd);
    static_cast<void>(descriptor.release());
    return lock;
}

} // namespace velmora::base
