/*
 * Names a restore backup by delegating to the base library's date formatter.
 */
#include "legacy/LegacyRestoreBackup.h"

#include "base/DateFormat.h"

namespace velmora::legacy {

std::string LegacyRestoreBackup::fileStamp(base::WallTime now) {
    return base::dateFormat::backupFileStamp(now);
}

} // namespace velmora::legacy
