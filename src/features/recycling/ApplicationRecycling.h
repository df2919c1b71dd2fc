#pragma once

#include "base/Task.h"
#include "core/model/AppRecord.h"
#include "features/recycling/DeletionEligibility.h"

namespace velmora::recycling {

// Decides whether applications may be moved to the Trash and moves them. Main thread.
class ApplicationRecycling {
public:
    virtual ~ApplicationRecycling() = default;

    // Whether `record` may be deleted now; with `freshRunningList` false a list of running
    // applications up to a second old may be reused.
    virtual DeletionEligibility eligibility(const core::AppRecord& record,
                                            bool freshRunningList) = 0;
    // Moves `record`'s bundle to the Trash when `confirmed`; nothing otherwise. Fails with
    // core::LauncherError.
    virtual base::Task<void> recycle(core::AppRecord record, bool confirmed) = 0;
};

} // namespace velmora::recycling
