#pragma once

#include "base/FileSystem.h"
#include "features/recycling/RunningApplicationsProviding.h"

#include <filesystem>
#include <vector>

namespace velmora::live {

// The running applications on Linux: the bundles ("*.app" folders) that hold the executable of
// a process in /proc, or the script its interpreter runs (the first two arguments after the
// program's name), with the identifiers their Info.plist files declare.
class ProcRunningApplications final : public recycling::RunningApplicationsProviding {
public:
    // Reads processes under `procRoot` and Info.plist files through `fileSystem`.
    explicit ProcRunningApplications(const base::FileSystem& fileSystem,
                                     std::filesystem::path procRoot = "/proc");

    recycling::RunningApps runningApplications() const override;

    // The folders named "*.app" that contain `path`, innermost first.
    static std::vector<std::filesystem::path> enclosingBundles(const std::filesystem::path& path);

private:
    const base::FileSystem& fileSystem_; // not owned; outlives this object
    std::filesystem::path procRoot_;
};

} // namespace velmora::live
