#pragma once

#include "base/WallTime.h"

#include <string>

namespace velmora::legacy {

// The name parts of the backup of the current layout written before a restore.
struct LegacyRestoreBackup {
    LegacyRestoreBackup() = delete;

    // `now` in UTC as "yyyyMMdd'T'HHmmss'Z'", for example "20260314T093005Z".
    static std::string fileStamp(base::WallTime now);
};

} // namespace velmora::legacy
