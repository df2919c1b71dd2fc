#pragma once

#include "base/Bytes.h"
#include "base/SystemError.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::base {

enum class FileType { regular, directory, symbolicLink, other };

// What lstat says about a path: its type and the identity and times that move whenever its
// bytes (a file) or its entries (a folder) change. Equal statuses of one path, taken a while
// after its last change, mean the same content.
struct FileStatus {
    FileType type = FileType::other;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNanoseconds = 0; // since the epoch, as the file system keeps it
    std::int64_t changedNanoseconds = 0; // the status change; every write, rename or chmod moves it

    friend bool operator==(const FileStatus&, const FileStatus&) = default;
};

// What FileSystem::replaceAtomically reports once the new file is in place.
struct ReplaceResult {
    // Why the folder could not be synced after the rename: the new file is in place and is what
    // every reader sees, but whether its name survives a crash is not confirmed. Nothing when
    // the replacement is durable.
    std::optional<SystemError> unconfirmedDurability = std::nullopt;
};

// A file opened for writing by FileSystem::createExclusive.
class WritableFile {
public:
    virtual ~WritableFile() = default;
    // Writes up to `size` bytes; returns how many were written (0 means no progress).
    // Retries EINTR itself. Throws SystemError on any other failure.
    virtual std::size_t write(const char* data, std::size_t size) = 0;
    // Flushes and closes; throws SystemError when the data could not be made durable.
    virtual void close() = 0;
};

// An exclusive advisory lock taken by FileSystem::tryLockExclusive. Destroying it releases the
// lock; so does the end of the process.
class FileLock {
public:
    virtual ~FileLock() = default;
};

// The file operations the stores and the migration use. Every failure is a SystemError
// (domain kPosixErrorDomain, code errno). The live implementation is LiveFileSystem; tests
// wrap it in FaultInjectingFileSystem to produce failures that root cannot otherwise see.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The whole file. A file larger than `maxBytes` fails with EFBIG.
    virtual Bytes readAll(const std::filesystem::path& path,
                          std::size_t maxBytes = kDefaultReadLimit) const = 0;

    // Replaces `path` with `bytes` so that a crash leaves either the old or the new file:
    // a temporary file in the same folder, fsync, rename over the target, fsync of the folder.
    // The new file has permissions `mode`. Throws SystemError when the new file could not be put
    // in place (the old one is then untouched); once the rename has succeeded the replacement
    // has happened, so a failed folder sync is reported in the result, not thrown.
    virtual ReplaceResult replaceAtomically(const std::filesystem::path& path, const Bytes& bytes,
                                            unsigned mode = 0600) = 0;

    // Makes `target` a second name (hard link) of the existing file `source`, atomically
    // replacing whatever `target` named. No data is copied or synced; the folder is synced by
    // the next atomic replace in it. Fails where the file system has no hard links (EXDEV,
    // EPERM, ENOTSUP, EMLINK), so callers keep a copying fallback.
    virtual void replaceWithLink(const std::filesystem::path& source,
                                 const std::filesystem::path& target) = 0;

    // Appends `bytes` at the end of the file, creating it with permissions `mode` when missing.
    // The file is opened with O_APPEND, so a writer in another process never lands inside
    // these bytes; nothing is synced.
    virtual void append(const std::filesystem::path& path, const Bytes& bytes,
                        unsigned mode = 0600) = 0;

    // Opens a new file for writing only if nothing of that name exists (O_CREAT|O_EXCL).
    // Returns nullptr when the name is taken; throws SystemError for any other failure.
    virtual std::unique_ptr<WritableFile> createExclusive(const std::filesystem::path& path,
                                                          unsigned mode = 0600) = 0;

    // Renames `from` to `to` only if `to` does not exist (renameat2 RENAME_NOREPLACE).
    // Returns 0 on success or the errno value of the failure; never throws.
    virtual int renameExclusive(const std::filesystem::path& from,
                                const std::filesystem::path& to) = 0;

    // Creates the directory and every missing parent; an existing directory is success.
    virtual void createDirectories(const std::filesystem::path& path, unsigned mode = 0700) = 0;

    // The type of `path` without following a final symbolic link; nothing when it does not
    // exist. Throws SystemError when it cannot be examined.
    virtual std::optional<FileType> typeOf(const std::filesystem::path& path) const = 0;

    // The status of `path` without following a final symbolic link; nothing when it does not
    // exist. Throws SystemError when it cannot be examined.
    virtual std::optional<FileStatus> status(const std::filesystem::path& path) const = 0;

    // True when `path` exists, following symbolic links. Never throws: an error counts as false.
    virtual bool exists(const std::filesystem::path& path) const = 0;

    // The names (not paths) of the entries of a directory, in no particular order.
    virtual std::vector<std::string> list(const std::filesystem::path& directory) const = 0;

    // Removes a file, a symbolic link or an empty directory.
    virtual void remove(const std::filesystem::path& path) = 0;
    // Removes a directory tree (or a single file); a missing path is success.
    virtual void removeAll(const std::filesystem::path& path) = 0;

    // Copies a directory tree; `to` must not exist. Symbolic links are copied as links.
    virtual void copyTree(const std::filesystem::path& from, const std::filesystem::path& to) = 0;

    // Opens `path`, creating it with permissions `mode` when missing and never following a final
    // symbolic link, and takes an exclusive advisory lock on it without waiting. Returns nullptr
    // while another open file holds the lock; throws SystemError when the file cannot be opened
    // or locked.
    virtual std::unique_ptr<FileLock> tryLockExclusive(const std::filesystem::path& path,
                                                       unsigned mode = 0600) = 0;

    static constexpr std::size_t kDefaultReadLimit = std::size_t{64} << 20;
};

} // namespace velmora::base
