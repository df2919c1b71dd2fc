#pragma once

#include "base/FileSystem.h"
#include "features/launching/ApplicationOpening.h"

#include <filesystem>

namespace velmora::live {

// Opens an application on Linux: runs the bundle's Contents/MacOS/<CFBundleExecutable> as a
// detached process with no arguments. Only the record's resolved location is used, never a path
// made from its identifier, and the executable must lie inside the bundle.
class WorkspaceApplicationOpener final : public launching::ApplicationOpening {
public:
    // An opener that reads Info.plist files through `fileSystem`.
    explicit WorkspaceApplicationOpener(const base::FileSystem& fileSystem);

    // Starts the application of `record`; fails with LauncherError::launchFailed carrying the
    // system's description of what went wrong.
    base::Task<void> open(core::AppRecord record) override;

    // The program that opening `bundle` runs, resolved; throws LauncherError::launchFailed when
    // the bundle names none, or names one that is missing or leaves the bundle.
    std::filesystem::path executable(const std::filesystem::path& bundle) const;

private:
    const base::FileSystem& fileSystem_; // not owned; outlives the opener
};

} // namespace velmora::live
