#include "live/ProcRunningApplications.h"

#include "live/ProcProgramPaths.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace velmora::live {

ProcRunningApplications::ProcRunningApplications(const base::FileSystem& fileSystem,
                                                 std::filesystem::path procRoot)
    : fileSystem_(fileSystem), procRoot_(std::move(procRoot)) {}

std::vector<std::filesystem::path>
ProcRunningApplications::enclosingBundles(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> bundles;
    for (auto folder = path.lexically_normal().parent_path();
         !folder.empty() && folder != folder.root_path(); folder = folder.parent_path()) {
        if (folder.extension() == ".app") {
            bundles.push_back(folder);
        }
    }
    return bundles;
}

recycling::RunningApps ProcRunningApplications::runningApplications() const {
    recycling::RunningApps apps;
    std::error_code error;
    std::filesystem::directory_iterator entries(procRoot_, error);
    if (error) {
        return apps;
    }
    std::set<std::filesystem::path> seen;
    for (const auto& entry : entries) {
        if (!isProcessFolderName(entry.path().filename().string())) {
            continue;
        }
        for (const auto& program : programPathsOf(fileSystem_, entry.path())) {
            for (const auto& bundle : enclosingBundles(program)) {
                if (!seen.insert(bundle).second) {
                    continue;
                }
                apps.urls.insert(bundle);
                // A bundle without a readable Info.plist still counts by its location.
                if (auto identifier = bundleIdentifierOf(fileSystem_, bundle)) {
                    apps.bundleIDs.insert(std::move(*identifier));
                }
            }
        }
    }
    return apps;
}

} // namespace velmora::live
