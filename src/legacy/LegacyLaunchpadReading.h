#pragma once

#include "base/Task.h"
#include "core/model/CatalogSnapshot.h"
#include "legacy/LegacyLayoutProbe.h"

namespace velmora::legacy {

// How the runtime reaches the earlier launcher's layout; a test can stand in for the reader.
class LegacyLaunchpadReading {
public:
    virtual ~LegacyLaunchpadReading() = default;

    // Reads the earlier layout away from the caller's executor and matches it against
    // `catalog` back on it; never fails, every problem is an unavailable probe.
    virtual base::Task<LegacyLayoutProbe> probe(core::CatalogSnapshot catalog) const = 0;

protected:
    LegacyLaunchpadReading() = default;
    LegacyLaunchpadReading(const LegacyLaunchpadReading&) = default;
    LegacyLaunchpadReading& operator=(const LegacyLaunchpadReading&) = default;
};

} // namespace velmora::legacy
