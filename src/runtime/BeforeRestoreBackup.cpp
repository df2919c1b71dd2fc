/*
 * Saves a layout document under a fresh, time-stamped name and returns that name, trying numbered
 * variants when one is refused.
 */
#include "runtime/BeforeRestoreBackup.h"

#include "core/model/LauncherError.h"
#include "legacy/LegacyRestoreBackup.h"
#include "storage/LayoutStore.h"
#include "storage/StoredBytes.h"

namespace velmora::runtime {

// For stamp "S", attempt 1 gives "layout.before-restore.S.json" and attempt 2 gives
// "layout.before-restore.S-2.json".
std::string BeforeRestoreBackup::fileName(std::string_view stamp, int attempt) {
    std::string name = "layout.before-restore.";
    name.append(stamp);
    if (attempt > 1) {
        name += "-" + std::to_string(attempt);
    }
    return name + ".json";
}

std::string BeforeRestoreBackup::write(const core::LayoutDocument& document,
                                       const std::filesystem::path& directory, base::WallTime now,
                                       base::FileSystem& files) {
    const base::Bytes bytes = storage::LayoutStore::encodeDocument(document);
    const std::string stamp = legacy::LegacyRestoreBackup::fileStamp(now);
    // The stamp stays fixed, so only the attempt number tells the names apart. A false result
    // moves on to the next number; after maxAttempts of them the function throws, so a returned
    // name means the creation succeeded.
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        const std::string name = fileName(stamp, attempt);
        if (storage::StoredBytes::createExclusively(bytes, directory / name, files,
                                                    "the layout before restoring",
                                                    "the layout backup")) {
            return name;
        }
    }
    throw core::LauncherError::storageFailure("could not allocate a unique layout backup name");
}

} // namespace velmora::runtime
