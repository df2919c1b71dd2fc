#pragma once

#include "base/SystemError.h"
#include "live/InheritedDescriptors.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmora::live {

// Starts the product again by replacing this process with the installed binary once the run
// has shut down in order: a relaunch is requested while running, and the runtime calls
// relaunchIfRequested() as the last step of its shutdown. The binary gets its own path as the
// only argument, the environment of this process and no descriptor but the standard three;
// no shell is involved. Main thread.
class InstalledBinaryRelauncher {
public:
    // Relaunches `executable` (absolute); `descriptors` is a seam for tests.
    explicit InstalledBinaryRelauncher(
        std::filesystem::path executable,
        InheritedDescriptors descriptors = InheritedDescriptors::ofThisProcess());
    InstalledBinaryRelauncher(const InstalledBinaryRelauncher&) = delete;
    InstalledBinaryRelauncher& operator=(const InstalledBinaryRelauncher&) = delete;

    // The binary this process runs (/proc/self/exe). Read it at start: an update that swaps
    // the installation folder moves the running file away from the installed path. Nothing
    // when it cannot be read or was deleted.
    static std::optional<std::filesystem::path> runningExecutable();

    // Asks for the relaunch at the end of the shutdown. Throws SystemError (and asks for
    // nothing) when the binary is not an executable file.
    void request();
    // Whether a relaunch was asked for.
    bool isRequested() const { return requested_; }
    // The argument list the binary is given.
    const std::vector<std::string>& arguments() const { return arguments_; }

    // When a relaunch was asked for, replaces this process with the binary and does not
    // return; answers why when that failed. Nothing when none was asked for.
    std::optional<base::SystemError> relaunchIfRequested();

private:
    std::filesystem::path executable_ = {};
    InheritedDescriptors descriptors_ = {};
    std::vector<std::string> arguments_ = {};
    std::vector<char*> argv_ = {}; // into arguments_, ready before the shutdown begins
    bool requested_ = false;
};

} // namespace velmora::live
