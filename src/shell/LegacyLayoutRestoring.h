#pragma once

#include "base/Task.h"
#include "legacy/LegacyLayout.h"
#include "legacy/LegacyLayoutProbe.h"

#include <optional>
#include <string>

namespace velmora::shell {

// What the restore offer needs of the runtime: probing the earlier launcher's layout and
// restoring it. Main thread; the tasks are awaited there.
class LegacyLayoutRestoring {
public:
    virtual ~LegacyLayoutRestoring() = default;

    // A probe asked for by `trigger` ("settings"); none when no probe could run.
    virtual base::Task<std::optional<legacy::LegacyLayoutProbe>>
    probeLegacyLayout(std::string trigger) = 0;
    // The first open's probe; none unless this is the first open and the prompt never showed.
    virtual base::Task<std::optional<legacy::LegacyLayoutProbe>> probeLegacyLayoutOnFirstOpen() = 0;
    // Replaces the launcher's layout by `layout`, after a backup of the current one; throws
    // when it cannot, with the layout unchanged.
    virtual base::Task<void> restoreLegacyLayout(legacy::LegacyLayout layout) = 0;
};

} // namespace velmora::shell
