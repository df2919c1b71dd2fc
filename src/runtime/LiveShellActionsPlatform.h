#pragma once

#include "base/FileSystem.h"
#include "input/PermissionProbe.h"
#include "live/FileManagerReveal.h"
#include "live/XdgDirectories.h"
#include "runtime/ProductShellActions.h"

#include <filesystem>

namespace velmora::runtime {

// The platform half of the shell actions' environment on a Linux desktop. No instances.
struct LiveShellActionsPlatform {
    LiveShellActionsPlatform() = delete;

    // Fills the platform operations of `environment`: the download folder named by the user's
    // folders in `user` (read at each export), private export folders inside `temporaryRoot`,
    // the reveal through `reveal`, and the input permission of `permission`, for which Linux
    // has neither a prompt nor a settings pane to open. `files` and `permission` must outlive
    // the environment; the shell sets what is left (termination, message, refresh).
    static void apply(ProductShellActions::Environment& environment,
                      live::XdgDirectories::Environment user, std::filesystem::path temporaryRoot,
                      live::FileManagerReveal reveal, const base::FileSystem& files,
                      input::PermissionProbe& permission);
};

} // namespace velmora::runtime
