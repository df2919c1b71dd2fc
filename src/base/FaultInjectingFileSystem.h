#pragma once

#include "base/FileSystem.h"
#include "base/SystemError.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace velmora::base {

// A test seam: a FileSystem that passes every call to another one (normally a LiveFileSystem
// over a TemporaryDirectory) unless a test has injected a failure for that call. It shows the
// paths that a root-run CI cannot produce with permissions: unreadable files, a full disk, a
// rename that is refused. Thread-safe, so a store may use it from its own executor.
class FaultInjectingFileSystem final : public FileSystem {
public:
    // The calls a failure can be injected into. `write` and `close` are those of the files that
    // createExclusive returns, matched by the path they were created at. `folderSync` is the
    // sync of the folder after replaceAtomically's rename: the file is replaced, and the
    // injected error comes back as the result's unconfirmed durability.
    enum class Operation {
        readAll,
        replaceAtomically,
        folderSync,
        replaceWithLink,
        append,
        createExclusive,
        renameExclusive,
        createDirectories,
        typeOf,
        status,
        exists,
        list,
        remove,
        removeAll,
        copyTree,
        tryLockExclusive,
        write,
        close,
    };

    // Passes calls to `inner`, which must outlive this object and every file it returns.
    explicit FaultInjectingFileSystem(FileSystem& inner);
    FaultInjectingFileSystem(const FaultInjectingFileSystem&) = delete;
    FaultInjectingFileSystem& operator=(const FaultInjectingFileSystem&) = delete;

    // Makes `operation` on `path` (on any path when nothing; for two-path calls either path)
    // throw `error` instead of calling through. renameExclusive returns the error's code
    // instead, and exists answers false. With `once` the failure fires a single time; the
    // earliest matching injection fires first.
    void injectFailure(Operation operation, std::optional<std::filesystem::path> path,
                       SystemError error, bool once = false);
    // Runs `action` a single time, just before the next `operation` on `path` (on any path when
    // nothing) passes through: a change that races the caller, such as a folder removed between
    // its listing and the next look at it. The call then goes on, unless a failure is injected.
    void injectAction(Operation operation, std::optional<std::filesystem::path> path,
                      std::function<void()> action);
    // Files that createExclusive opens from now on accept at most `maxBytes` bytes in all and
    // then report no progress (write returns 0); nothing lifts the limit for new files.
    void limitWrites(std::optional<std::size_t> maxBytes);
    // Forgets every injected failure and action and the write limit.
    void reset();

    Bytes readAll(const std::filesystem::path& path,
                  std::size_t maxBytes = kDefaultReadLimit) const override;
    ReplaceResult replaceAtomically(const std::filesystem::path& path, const Bytes& bytes,
                                    unsigned mode = 0600) override;
    void replaceWithLink(const std::filesystem::path& source,
                         const std::filesystem::path& target) override;
    void append(const std::filesystem::path& path, const Bytes& bytes,
                unsigned mode = 0600) override;
    std::unique_ptr<WritableFile> createExclusive(const std::filesystem::path& path,
                                                  unsigned mode = 0600) override;
    int renameExclusive(const std::filesystem::path& from,
                        const std::filesystem::path& to) override;
    void createDirectories(const std::filesystem::path& path, unsigned mode = 0700) override;
    std::optional<FileType> typeOf(const std::filesystem::path& path) const override;
    std::optional<FileStatus> status(const std::filesystem::path& path) const override;
    bool exists(const std::filesystem::path& path) const override;
    std::vector<std::string> list(const std::filesystem::path& directory) const override;
    void remove(const std::filesystem::path& path) override;
    void removeAll(const std::filesystem::path& path) override;
    void copyTree(const std::filesystem::path& from, const std::filesystem::path& to) override;
    std::unique_ptr<FileLock> tryLockExclusive(const std::filesystem::path& path,
                                               unsigned mode = 0600) override;

private:
    class InjectedFile;

    struct Fault {
        Operation operation = Operation::readAll;
        std::optional<std::filesystem::path> path;
        SystemError error;
        bool once = false;
    };

    struct Action {
        Operation operation = Operation::readAll;
        std::optional<std::filesystem::path> path;
        std::function<void()> run;
    };

    // True when an injection for `operation` on `injected` applies to this call.
    static bool applies(Operation operation, const std::optional<std::filesystem::path>& injected,
                        Operation called, const std::filesystem::path& path,
                        const std::filesystem::path* other);
    // Runs the injected action for this call, if any, outside the lock.
    void runAction(Operation operation, const std::filesystem::path& path,
                   const std::filesystem::path* other) const;
    // The injected failure for this call, if any, consuming a one-time injection; runs the
    // call's injected action first.
    std::optional<SystemError> takeFault(Operation operation, const std::filesystem::path& path,
                                         const std::filesystem::path* other = nullptr) const;
    void throwIfFaulty(Operation operation, const std::filesystem::path& path,
                       const std::filesystem::path* other = nullptr) const;

    FileSystem& inner_;
    mutable std::mutex mutex_;
    mutable std::vector<Fault> faults_;     // guarded by mutex_; consumed by const calls too
    mutable std::vector<Action> actions_;   // guarded by mutex_; consumed by const calls too
    std::optional<std::size_t> writeLimit_; // guarded by mutex_
};

} // namespace velmora::base
