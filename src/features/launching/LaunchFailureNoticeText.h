#pragma once

#include "core/model/LauncherError.h"

#include <string>
#include <string_view>

namespace velmora::launching {

// The texts of the launch failure notice.
struct LaunchFailureNoticeText {
    // The panel's title: "Couldn’t open “<appName>”".
    static std::string title(std::string_view appName);
    // The user message of `error`; for launchFailed with a reason that is not blank, followed by
    // a blank line and the reason trimmed of white space.
    static std::string message(const core::LauncherError& error);
};

} // namespace velmora::launching
