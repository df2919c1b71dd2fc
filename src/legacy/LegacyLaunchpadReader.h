#pragma once

#include "base/Executor.h"
#include "base/FileSystem.h"
#include "base/Task.h"
#include "core/model/CatalogSnapshot.h"
#include "legacy/LegacyLaunchpadReading.h"
#include "legacy/LegacyLayout.h"
#include "legacy/LegacyLayoutProbe.h"
#include "legacy/LegacyUnavailableReason.h"

#include <filesystem>
#include <optional>
#include <variant>

namespace velmora::legacy {

// Reads the earlier launcher's database without ever opening the live file: "db" with its
// "db-wal" and "db-shm" companions is copied into a private folder made with mkdtemp inside
// `temporaryRoot`, the copy is read read-only, and the folder is removed again on every path.
// A value; the file system and the executor it names must outlive it and its probes.
class LegacyLaunchpadReader final : public LegacyLaunchpadReading {
public:
    // Why nothing was read.
    struct Failure {
        LegacyUnavailableReason reason = LegacyUnavailableReason::unreadable;

        friend bool operator==(const Failure&, const Failure&) = default;
    };
    using ReadResult = std::variant<LegacyLayout, Failure>;

    // The name prefix of the private folder; mkdtemp adds six random characters.
    static constexpr std::string_view temporaryPrefix = "palisor-legacy-";
    // The database and its companions, copied in this order.
    static constexpr std::string_view databaseFiles[] = {"db", "db-wal", "db-shm"};

    // A reader of the database folder `databaseDirectory` (none: nothing to read) that copies
    // through `fileManager` into `temporaryRoot` and reads on `readExecutor` when probing.
    LegacyLaunchpadReader(std::optional<std::filesystem::path> databaseDirectory,
                          std::filesystem::path temporaryRoot, base::FileSystem& fileManager,
                          base::Executor& readExecutor);

    // The earlier launcher's database folder of the user whose home is $HOME: the per-user
    // Darwin folder ~/Library/Darwin with "com.apple.dock.launchpad/db"; none without a home.
    static std::optional<std::filesystem::path> systemDirectory();
    // The same for the home folder `homeDirectory`; none when it is missing or relative.
    static std::optional<std::filesystem::path>
    systemDirectory(const std::optional<std::filesystem::path>& homeDirectory);

    // Copies and reads the database now, blocking on the files; never throws.
    ReadResult read() const;
    // Runs read() on the read executor, then matches the layout against `catalog` on the
    // caller's executor.
    base::Task<LegacyLayoutProbe> probe(core::CatalogSnapshot catalog) const override;

    // The folder holding "db" and its companions; none when there is nothing to read.
    const std::optional<std::filesystem::path>& databaseDirectory() const {
        return databaseDirectory_;
    }
    // The folder in which each read makes its private copy.
    const std::filesystem::path& temporaryRoot() const { return temporaryRoot_; }

private:
    static base::Task<ReadResult> readOn(LegacyLaunchpadReader reader);

    std::optional<std::filesystem::path> databaseDirectory_ = std::nullopt;
    std::filesystem::path temporaryRoot_ = {};
    base::FileSystem* fileManager_ = nullptr; // not owned
    base::Executor* readExecutor_ = nullptr;  // not owned
};

} // namespace velmora::legacy
