#include "storage/StoreMigration.h"

#include "base/Clock.h"
#include "base/SystemError.h"
#include "base/Uuid.h"

#include <cerrno>
#include <chrono>
#include <exception>
#include <thread>
#include <utility>

namespace velmora::storage {
namespace {

namespace fs = std::filesystem;

// Cocoa's "unknown file write" error, which a refused marker write reports.
constexpr std::int64_t kCocoaFileWriteUnknown = 512;

// How long a run waits for a concurrent launch's migration, and how often it looks again.
constexpr double kLockWaitSeconds = 10;
constexpr double kLockPollSeconds = 0.025;

// The exclusive advisory lock on "<newName>.migration.lock", held for the whole run so that a
// concurrent launch cannot sweep the copy this one is about to rename. Throws SystemError: the
// failure to open the lock file, or ETIMEDOUT when another launch kept the lock all along.
std::unique_ptr<base::FileLock> waitForLock(const StoreMigration::Operations& operations,
                                            const fs::path& lockFile) {
    const double deadline = operations.now() + kLockWaitSeconds;
    for (;;) {
        if (auto lock = operations.tryLock(lockFile)) {
            return lock;
        }
        if (operations.now() >= deadline) {
            throw base::SystemError::fromErrno(ETIMEDOUT);
        }
        operations.pause(kLockPollSeconds);
    }
}

bool isPlainComponent(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::string codeOf(const base::SystemError& error) {
    return error.domain() + " " + std::to_string(error.code());
}

void removeQuietly(base::FileSystem& fileManager, const fs::path& path) {
    try {
        fileManager.removeAll(path);
    } catch (const std::exception&) {
    }
}

int removeLeftovers(const fs::path& applicationSupport, std::string_view newName,
                    base::FileSystem& fileManager) {
    std::vector<std::string> names;
    try {
        names = fileManager.list(applicationSupport);
    } catch (const std::exception&) {
        return 0;
    }
    const std::string prefix = std::string(newName) + ".migrating-";
    int removed = 0;
    for (const std::string& name : names) {
        if (!name.starts_with(prefix)) {
            continue;
        }
        const fs::path path = applicationSupport / name;
        try {
            // Only our own temporary copies: never a file or a link someone put there.
            if (fileManager.typeOf(path) != base::FileType::directory) {
                continue;
            }
            fileManager.removeAll(path);
            ++removed;
        } catch (const std::exception&) {
        }
    }
    return removed;
}

bool isSymbolicLink(const fs::path& path, base::FileSystem& fileManager) {
    try {
        return fileManager.typeOf(path) == base::FileType::symbolicLink;
    } catch (const std::exception&) {
        return false;
    }
}

bool isRealDirectory(const fs::path& path, base::FileSystem& fileManager) {
    try {
        return fileManager.typeOf(path) == base::FileType::directory;
    } catch (const std::exception&) {
        return false;
    }
}

// Runs one throwing step; nothing on success, the error's code text on failure.
template <typename Step> std::optional<std::string> failureOf(Step&& step) {
    try {
        step();
        return std::nullopt;
    } catch (const base::SystemError& error) {
        return codeOf(error);
    } catch (const std::exception&) {
        return "unexpected";
    } catch (...) {
        return "unexpected";
    }
}

} // namespace

StoreMigration::Outcome StoreMigration::Outcome::fellBack(std::string stage, std::string code) {
    return {Kind::fellBack, std::move(stage), std::move(code)};
}

std::optional<std::string> StoreMigration::Result::logLine() const {
    std::string suffix;
    if (removedLeftovers >= 1) {
        suffix = " (removed " + std::to_string(removedLeftovers) + " leftover copies)";
    }
    switch (outcome.kind) {
    case Outcome::Kind::newDirectoryExists:
    case Outcome::Kind::nothingToMigrate:
        if (suffix.empty()) {
            return std::nullopt;
        }
        return "store migration: nothing to do" + suffix;
    case Outcome::Kind::migrated:
        return "store migration: copied the legacy directory" + suffix;
    case Outcome::Kind::newDirectoryAppeared:
        return "store migration: the new directory appeared during the copy; using it" + suffix;
    case Outcome::Kind::fellBack:
        return "store migration: " + outcome.stage + " failed (" + outcome.code +
               "); using the legacy directory this launch" + suffix;
    }
    return std::nullopt;
}

StoreMigration::Operations StoreMigration::Operations::live(base::FileSystem& fileSystem) {
    Operations operations;
    operations.copy = [&fileSystem](const fs::path& source, const fs::path& destination) {
        fileSystem.copyTree(source, destination);
    };
    operations.writeMarker = [&fileSystem](const fs::path& directory) {
        // Not exclusive: a marker that came along in the copied tree is just as good.
        try {
            fileSystem.replaceAtomically(directory / markerFileName, base::Bytes(), 0600);
        } catch (const base::SystemError& error) {
            throw base::SystemError(std::string(base::kCocoaErrorDomain), kCocoaFileWriteUnknown,
                                    "The file could not be saved.",
                                    std::make_shared<const base::SystemError>(error));
        }
    };
    operations.rename = [&fileSystem](const fs::path& source, const fs::path& destination) {
        // Never a plain rename, not even where the file system lacks the exclusive form (EINVAL):
        // a plain one could replace a store that another launch has just put in place.
        return fileSystem.renameExclusive(source, destination);
    };
    operations.tryLock = [&fileSystem](const fs::path& lockFile) {
        return fileSystem.tryLockExclusive(lockFile, 0600);
    };
    operations.now = [] { return base::LiveUptimeClock().now(); };
    operations.pause = [](double seconds) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    };
    return operations;
}

std::optional<StoreMigration::Defaults>
StoreMigration::Defaults::live(const std::optional<std::string>& bundleIdentifier,
                               UserDefaults& standard, std::string shortcutKey) {
    if (!bundleIdentifier || bundleIdentifier->empty()) {
        return std::nullopt;
    }
    Defaults defaults;
    defaults.target = &standard;
    defaults.targetDomain = *bundleIdentifier;
    defaults.shortcutKey = std::move(shortcutKey);
    return defaults;
}

bool StoreMigration::Defaults::copyShortcutIfNeeded() const {
    if (target == nullptr || shortcutKey.empty()) {
        return false;
    }
    const std::string& key = shortcutKey;
    if (const auto current = target->persistentDomain(targetDomain);
        current && current->contains(key)) {
        return false;
    }
    const auto legacy = target->persistentDomain(legacyDomain);
    if (!legacy) {
        return false;
    }
    const auto found = legacy->find(key);
    if (found == legacy->end()) {
        return false;
    }
    try {
        target->set(key, *found);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

StoreMigration::Result StoreMigration::run(const fs::path& applicationSupport,
                                           std::string_view newName, const Operations& operations,
                                           const std::optional<Defaults>& defaults,
                                           base::FileSystem& fileManager) {
    const fs::path newDirectory = applicationSupport / newName;
    if (!isPlainComponent(newName)) {
        return {newDirectory, Outcome::nothingToMigrate(), 0};
    }
    const fs::path legacyDirectory = applicationSupport / legacyName;
    std::unique_ptr<base::FileLock> lock;
    const auto lockFailure = failureOf([&] {
        lock = waitForLock(operations,
                           applicationSupport / (std::string(newName) + ".migration.lock"));
    });
    // Without the lock another launch may be copying or renaming right now: sweep nothing and
    // copy nothing. Only looking is safe, so a store already in place is still used.
    const int removed = lockFailure ? 0 : removeLeftovers(applicationSupport, newName, fileManager);
    if (fileManager.exists(newDirectory) || isSymbolicLink(newDirectory, fileManager)) {
        return {newDirectory, Outcome::newDirectoryExists(), removed};
    }
    if (!isRealDirectory(legacyDirectory, fileManager)) {
        return {newDirectory, Outcome::nothingToMigrate(), removed};
    }
    if (lockFailure) {
        // As any failed step: the earlier directory this launch, and the next start retries.
        return {legacyDirectory, Outcome::fellBack("lock", *lockFailure), removed};
    }
    if (defaults) {
        defaults->copyShortcutIfNeeded();
    }

    const fs::path temporary =
        applicationSupport / (std::string(newName) + ".migrating-" + base::Uuid::random().text());
    if (const auto code = failureOf([&] { operations.copy(legacyDirectory, temporary); })) {
        removeQuietly(fileManager, temporary);
        return {legacyDirectory, Outcome::fellBack("copy", *code), removed};
    }
    if (const auto code = failureOf([&] { operations.writeMarker(temporary); })) {
        removeQuietly(fileManager, temporary);
        return {legacyDirectory, Outcome::fellBack("marker", *code), removed};
    }
    int renamed = 0;
    if (const auto code =
            failureOf([&] { renamed = operations.rename(temporary, newDirectory); })) {
        removeQuietly(fileManager, temporary);
        return {legacyDirectory, Outcome::fellBack("rename", *code), removed};
    }
    if (renamed == 0) {
        return {newDirectory, Outcome::migrated(), removed};
    }
    removeQuietly(fileManager, temporary);
    // Judged by meaning: Linux reports a taken name as EEXIST, or ENOTEMPTY for a directory.
    if (renamed == EEXIST || renamed == ENOTEMPTY) {
        return {newDirectory, Outcome::newDirectoryAppeared(), removed};
    }
    return {legacyDirectory, Outcome::fellBack("rename", "errno " + std::to_string(renamed)),
            removed};
}

void StoreMigration::removeLoginItemResetMarker(const fs::path& directory,
                                                base::FileSystem& fileManager) {
    fileManager.remove(directory / markerFileName);
}

} // namespace velmora::storage
