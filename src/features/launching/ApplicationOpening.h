#pragma once

#include "base/Task.h"
#include "core/model/AppRecord.h"

namespace velmora::launching {

// Opens an application bundle. The live form on Linux is
// live::WorkspaceApplicationOpener.
class ApplicationOpening {
public:
    virtual ~ApplicationOpening() = default;

    // Opens the application of `record`; finishes once the system has started it, and fails
    // with core::LauncherError (launchFailed) when it could not.
    virtual base::Task<void> open(core::AppRecord record) = 0;
};

} // namespace velmora::launching
