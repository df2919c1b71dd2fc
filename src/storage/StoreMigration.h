#pragma once

#include "base/FileSystem.h"
#include "storage/UserDefaults.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::storage {

// Moves the store directory of earlier versions ("dev.moravin.palisor" in Application Support)
// to the current name, once, before any store opens. The copy is made under a temporary name and
// put in place by one exclusive rename, so neither a crash nor a second launch ever leaves a
// half-copied store under the final name. Any failure falls back to the earlier directory for
// this launch; the earlier directory is never changed.
struct StoreMigration {
    StoreMigration() = delete;

    // The folder and user-defaults domain of earlier versions.
    static constexpr std::string_view legacyName = "dev.moravin.palisor";
    // Left in a migrated store so that the runtime registers the login item again.
    static constexpr std::string_view markerFileName = "login-item-reset.pending";

    // How a run ended.
    struct Outcome {
        enum class Kind {
            fellBack,
            newDirectoryExists,
            nothingToMigrate,
            migrated,
            newDirectoryAppeared
        };

        // A step failed; the earlier directory is used this launch.
        static Outcome fellBack(std::string stage, std::string code);
        // The new directory (or a symbolic link of that name) exists already.
        static Outcome newDirectoryExists() { return {Kind::newDirectoryExists}; }
        // There is no earlier directory to copy.
        static Outcome nothingToMigrate() { return {Kind::nothingToMigrate}; }
        // The earlier directory was copied into the new place.
        static Outcome migrated() { return {Kind::migrated}; }
        // The new directory appeared while copying; it is used and the copy discarded.
        static Outcome newDirectoryAppeared() { return {Kind::newDirectoryAppeared}; }

        friend bool operator==(const Outcome&, const Outcome&) = default;

        Kind kind = Kind::nothingToMigrate;
        std::string stage = {}; // fellBack only: "lock", "copy", "marker" or "rename"
        std::string code = {};  // fellBack only: "<domain> <code>" or "errno <number>"
    };

    // What a run decided.
    struct Result {
        // The line for the diagnostics log; nothing when there is nothing worth saying.
        std::optional<std::string> logLine() const;

        friend bool operator==(const Result&, const Result&) = default;

        std::filesystem::path directory = {}; // the directory the stores must use
        Outcome outcome = {};
        int removedLeftovers = 0; // stale temporary copies removed before the decision
    };

    // The file operations a run performs and the clock it waits on for the lock; replaceable so
    // that tests can make each operation fail and drive the wait on virtual time.
    struct Operations {
        // The operations on `fileSystem`, which must outlive them.
        static Operations live(base::FileSystem& fileSystem);

        // Copies the source tree to the destination, symbolic links as links; throws SystemError.
        std::function<void(const std::filesystem::path& source,
                           const std::filesystem::path& destination)>
            copy = {};
        // Creates (or empties) the marker file in the directory; throws SystemError.
        std::function<void(const std::filesystem::path& directory)> writeMarker = {};
        // Renames only when the destination does not exist; 0 or the errno of the failure.
        std::function<int(const std::filesystem::path& source,
                          const std::filesystem::path& destination)>
            rename = {};
        // Tries once to take the exclusive lock on the lock file: nothing while another launch
        // holds it; throws SystemError when the file cannot be opened or locked.
        std::function<std::unique_ptr<base::FileLock>(const std::filesystem::path& lockFile)>
            tryLock = {};
        // The monotonic time in seconds, and a pause of `seconds`: the clock the wait for the
        // lock is measured on.
        std::function<double()> now = {};
        std::function<void(double seconds)> pause = {};
    };

    // The user-defaults side: only the global shortcut's recorded value is carried over.
    struct Defaults {
        // The defaults of the running program: nothing without a bundle identifier. `shortcutKey`
        // is the key under which the shortcut component keeps the launcher's shortcut (the
        // input layer's GlobalShortcut names it); `standard` must outlive the result.
        static std::optional<Defaults> live(const std::optional<std::string>& bundleIdentifier,
                                            UserDefaults& standard, std::string shortcutKey);

        // Copies the shortcut's value from the earlier domain unless the target already has one;
        // true when it copied. A write that fails counts as not copied.
        bool copyShortcutIfNeeded() const;

        std::string legacyDomain = std::string(legacyName);
        UserDefaults* target = nullptr; // not owned; read for every domain, written for its own
        std::string targetDomain = {};
        std::string shortcutKey = {}; // the same key in both domains
    };

    // Decides the store directory, migrating when needed; never throws. `newName` must be one
    // plain path component; any other name migrates nothing. The run holds the lock on
    // "<newName>.migration.lock", waiting up to 10 seconds for a concurrent launch; without it
    // it removes no leftover and copies nothing, and falls back when a copy was needed.
    static Result run(const std::filesystem::path& applicationSupport, std::string_view newName,
                      const Operations& operations, const std::optional<Defaults>& defaults,
                      base::FileSystem& fileManager);

    // Removes the marker file from `directory`; throws SystemError, also when it is missing.
    static void removeLoginItemResetMarker(const std::filesystem::path& directory,
                                           base::FileSystem& fileManager);
};

} // namespace velmora::storage
