#pragma once

#include "features/recycling/RunningApps.h"

namespace velmora::recycling {

// Lists the running applications. The live form on Linux is
// live::ProcRunningApplications.
class RunningApplicationsProviding {
public:
    virtual ~RunningApplicationsProviding() = default;

    // The applications running now.
    virtual RunningApps runningApplications() const = 0;
};

} // namespace velmora::recycling
