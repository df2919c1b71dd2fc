#pragma once

#include "base/FileSystem.h"
#include "base/WallTime.h"
#include "core/model/LayoutDocument.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace velmora::runtime {

// The copy of the current layout kept before an earlier layout replaces it:
// "layout.before-restore.<UTC stamp>.json", or with "-2" to "-10" before ".json" when that
// name is taken. No instances.
struct BeforeRestoreBackup {
    BeforeRestoreBackup() = delete;

    // How many names are tried for one backup.
    static constexpr int maxAttempts = 10;

    // The name of attempt `attempt` (1 to maxAttempts) at the stamp `stamp`.
    static std::string fileName(std::string_view stamp, int attempt);

    // Writes `document`, encoded as "layout.json" is, into `directory` under the first free
    // name for `now`: created exclusively (mode 0600, never through a link), synced before it
    // counts as written, and removed again when writing fails. Answers the name written.
    // Throws LauncherError(storageFailure) when the document cannot be encoded or written, or
    // when every name is taken.
    static std::string write(const core::LayoutDocument& document,
                             const std::filesystem::path& directory, base::WallTime now,
                             base::FileSystem& files);
};

} // namespace velmora::runtime
