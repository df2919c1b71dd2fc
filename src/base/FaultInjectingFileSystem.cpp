/*
 * Sits in front of another file system and decides, call by call, whether to run an injected
 * action, report an injected failure or pass the call on. Nearly every override starts with
 * takeFault, directly or through throwIfFaulty; it runs a matching action first and then looks for
 * a matching fault. Files from createExclusive are wrapped so that their writes and closes consult
 * the same lists. The mutex guards only the lists and the limit and is never held while an action
 * or the inner file system runs.
 */
#include "base/FaultInjectingFileSystem.h"

#include <algorithm>
#include <utility>

namespace velmora::base {
namespace {

namespace fs = std::filesystem;

// Compares the text of the paths without touching the disk, so it also works for paths that do not
// exist. "a/./b" matches "a/b", but a symbolic link does not match its target, nor a relative path
// its absolute form.
bool samePath(const fs::path& a, const fs::path& b) {
    return a.lexically_normal() == b.lexically_normal();
}

} // namespace

// A file of the inner file system under the owner's write faults and write limit.
class FaultInjectingFileSystem::InjectedFile final : public WritableFile {
public:
    // `remaining` is this file's own budget, while faults are looked up in `owner` at each call,
    // so a fault injected after the file was opened still reaches it.
    InjectedFile(std::unique_ptr<WritableFile> inner, const FaultInjectingFileSystem& owner,
                 fs::path path, std::optional<std::size_t> remaining)
        : inner_(std::move(inner)), owner_(owner), path_(std::move(path)), remaining_(remaining) {}
    InjectedFile(const InjectedFile&) = delete;
    InjectedFile& operator=(const InjectedFile&) = delete;

    std::size_t write(const char* data, std::size_t size) override {
        // Checked before the limit, so a write that throws uses up none of the budget.
        if (auto fault = owner_.takeFault(Operation::write, path_)) {
            throw *fault;
        }
        if (!remaining_) {
            return inner_->write(data, size);
        }
        if (*remaining_ == 0) {
            return 0;
        }
        // Only the bytes the inner file accepted are charged. With a limit of 10, two writes of 8
        // return 8 and then at most 2; once the budget is 0, further writes return 0.
        const std::size_t written = inner_->write(data, std::min(size, *remaining_));
        *remaining_ -= written;
        return written;
    }

    void close() override {
        // An injected failure leaves the inner file's close uncalled; after a one-time fault, a
        // second close reaches it.
        if (auto fault = owner_.takeFault(Operation::close, path_)) {
            throw *fault;
        }
        inner_->close();
    }

private:
    std::unique_ptr<WritableFile> inner_;
    const FaultInjectingFileSystem& owner_;
    fs::path path_;
    std::optional<std::size_t> remaining_; // bytes still accepted; nothing means no limit
};

FaultInjectingFileSystem::FaultInjectingFileSystem(FileSystem& inner) : inner_(inner) {}

void FaultInjectingFileSystem::injectFailure(Operation operation, std::optional<fs::path> path,
                                             SystemError error, bool once) {
    const std::lock_guard lock(mutex_);
    // Appending keeps injection order, which the front-to-back search in takeFault relies on to
    // let the earliest match win.
    faults_.push_back(Fault{operation, std::move(path), std::move(error), once});
}

void FaultInjectingFileSystem::injectAction(Operation operation, std::optional<fs::path> path,
                                            std::function<void()> action) {
    const std::lock_guard lock(mutex_);
    actions_.push_back(Action{operation, std::move(path), std::move(action)});
}

void FaultInjectingFileSystem::limitWrites(std::optional<std::size_t> maxBytes) {
    const std::lock_guard lock(mutex_);
    writeLimit_ = maxBytes;
}

// Files already open lose their injected faults too, but keep the byte budget they were created
// with.
void FaultInjectingFileSystem::reset() {
    const std::lock_guard lock(mutex_);
    faults_.clear();
    actions_.clear();
    writeLimit_.reset();
}

bool FaultInjectingFileSystem::applies(Operation operation, const std::optional<fs::path>& injected,
                                       Operation called, const fs::path& path,
                                       const fs::path* other) {
    if (operation != called) {
        return false;
    }
    if (!injected) {
        return true;
    }
    // For a two-path call a match on either path is enough; `other` is null for the rest.
    return samePath(*injected, path) || (other != nullptr && samePath(*injected, *other));
}

void FaultInjectingFileSystem::runAction(Operation operation, const fs::path& path,
                                         const fs::path* other) const {
    // The action is taken out under the lock but run after it is released, since it may call back
    // into this object and the mutex is not recursive. Being erased beforehand, it cannot fire
    // again from such a nested call.
    std::function<void()> action;
    {
        const std::lock_guard lock(mutex_);
        const auto found = std::find_if(actions_.begin(), actions_.end(), [&](const Action& a) {
            return applies(a.operation, a.path, operation, path, other);
        });
        if (found == actions_.end()) {
            return;
        }
        action = std::move(found->run);
        actions_.erase(found);
    }
    action();
}

std::optional<SystemError> FaultInjectingFileSystem::takeFault(Operation operation,
                                                               const fs::path& path,
                                                               const fs::path* other) const {
    // Must come before the lock, because runAction takes the same mutex. It also means that a
    // failure injected by the action is already found by this call.
    runAction(operation, path, other);
    const std::lock_guard lock(mutex_);
    const auto found = std::find_if(faults_.begin(), faults_.end(), [&](const Fault& fault) {
        return applies(fault.operation, fault.path, operation, path, other);
    });
    if (found == faults_.end()) {
        return std::nullopt;
    }
    // Copied out first, since erasing the entry would leave a reference to it dangling.
    SystemError error = found->error;
    if (found->once) {
        faults_.erase(found);
    }
    return error;
}

void FaultInjectingFileSystem::throwIfFaulty(Operation operation, const fs::path& path,
                                             const fs::path* other) const {
    if (auto fault = takeFault(operation, path, other)) {
        throw *fault;
    }
}

Bytes FaultInjectingFileSystem::readAll(const fs::path& path, std::size_t maxBytes) const {
    throwIfFaulty(Operation::readAll, path);
    return inner_.readAll(path, maxBytes);
}

ReplaceResult FaultInjectingFileSystem::replaceAtomically(const fs::path& path, const Bytes& bytes,
                                                          unsigned mode) {
    throwIfFaulty(Operation::replaceAtomically, path);
    ReplaceResult result = inner_.replaceAtomically(path, bytes, mode);
    // Reached only when the inner replacement did not throw. A folderSync action therefore runs
    // with the new file already in place, and an injected error overrides whatever the inner
    // result reported.
    if (auto fault = takeFault(Operation::folderSync, path)) {
        result.unconfirmedDurability = std::move(*fault);
    }
    return result;
}

void FaultInjectingFileSystem::replaceWithLink(const fs::path& source, const fs::path& target) {
    throwIfFaulty(Operation::replaceWithLink, target, &source);
    inner_.replaceWithLink(source, target);
}

void FaultInjectingFileSystem::append(const fs::path& path, const Bytes& bytes, unsigned mode) {
    throwIfFaulty(Operation::append, path);
    inner_.append(path, bytes, mode);
}

std::unique_ptr<WritableFile> FaultInjectingFileSystem::createExclusive(const fs::path& path,
                                                                        unsigned mode) {
    throwIfFaulty(Operation::createExclusive, path);
    std::unique_ptr<WritableFile> file = inner_.createExclusive(path, mode);
    // A taken name is passed on as null rather than wrapped, so callers see the same answer as
    // from the inner file system.
    if (file == nullptr) {
        return nullptr;
    }
    // The limit is read once under the lock and copied into the file, so a later limitWrites
    // affects only files created after it.
    std::optional<std::size_t> limit;
    {
        const std::lock_guard lock(mutex_);
        limit = writeLimit_;
    }
    return std::make_unique<InjectedFile>(std::move(file), *this, path, limit);
}

int FaultInjectingFileSystem::renameExclusive(const fs::path& from, const fs::path& to) {
    if (auto fault = takeFault(Operation::renameExclusive, from, &to)) {
        // Rename failures are reported by return value, so the fault's code stands in for errno;
        // an injected code of 0 would read as success.
        return static_cast<int>(fault->code());
    }
    return inner_.renameExclusive(from, to);
}

void FaultInjectingFileSystem::createDirectories(const fs::path& path, unsigned mode) {
    throwIfFaulty(Operation::createDirectories, path);
    inner_.createDirectories(path, mode);
}

std::optional<FileType> FaultInjectingFileSystem::typeOf(const fs::path& path) const {
    throwIfFaulty(Operation::typeOf, path);
    return inner_.typeOf(path);
}

std::optional<FileStatus> FaultInjectingFileSystem::status(const fs::path& path) const {
    throwIfFaulty(Operation::status, path);
    return inner_.status(path);
}

bool FaultInjectingFileSystem::exists(const fs::path& path) const {
    // The error itself is dropped, as this call can only answer false, but a one-time fault is
    // still used up.
    if (takeFault(Operation::exists, path)) {
        return false;
    }
    return inner_.exists(path);
}

std::vector<std::string> FaultInjectingFileSystem::list(const fs::path& directory) const {
    throwIfFaulty(Operation::list, directory);
    return inner_.list(directory);
}

void FaultInjectingFileSystem::remove(const fs::path& path) {
    throwIfFaulty(Operation::remove, path);
    inner_.remove(path);
}

void FaultInjectingFileSystem::removeAll(const fs::path& path) {
    throwIfFaulty(Operation::removeAll, path);
    inner_.removeAll(path);
}

void FaultInjectingFileSystem::copyTree(const fs::path& from, const fs::path& to) {
    throwIfFaulty(Operation::copyTree, from, &to);
    inner_.copyTree(from, to);
}

std::unique_ptr<FileLock> FaultInjectingFileSystem::tryLockExclusive(const fs::path& path,
                                                                     unsigned mode) {
    throwIfFaulty(Operation::tryLockExclusive, path);
    // The inner lock is returned unwrapped, so no injection applies once it has been taken.
    return inner_.tryLockExclusive(path, mode);
}

} // namespace velmora::base
