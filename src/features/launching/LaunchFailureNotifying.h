#pragma once

#include "core/model/LauncherError.h"

#include <string>

namespace velmora::launching {

// Tells the user that an application could not be opened.
class LaunchFailureNotifying {
public:
    virtual ~LaunchFailureNotifying() = default;

    // Shows the failure `error` of the application called `appName`.
    virtual void notifyLaunchFailure(const std::string& appName,
                                     const core::LauncherError& error) = 0;
};

} // namespace velmora::launching
