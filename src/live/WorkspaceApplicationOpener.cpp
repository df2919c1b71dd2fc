/*
 * Goes from an application record to a running process: executable() resolves the bundle, reads
 * the program's name from Info.plist and checks the file it leads to, and open() spawns that file.
 * The checks build on one another, so their order matters, and the first to fail ends the launch.
 * System errors caught here become LauncherError::launchFailed with their description.
 */
#include "live/WorkspaceApplicationOpener.h"

#include "base/SystemError.h"
#include "catalog/BundleReader.h"
#include "catalog/InfoDictionary.h"
#include "core/model/LauncherError.h"
#include "live/DetachedProcess.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace velmora::live {
namespace {

using core::LauncherError;

// canonical follows links and needs the path to exist, so a missing bundle or program fails here.
std::filesystem::path resolved(const std::filesystem::path& path) {
    std::error_code error;
    auto real = std::filesystem::canonical(path, error);
    if (error) {
        throw LauncherError::launchFailed(
            base::SystemError::fromErrno(error.value()).localizedDescription());
    }
    return real;
}

bool liesInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    // The slash keeps siblings out: /apps/A.app2/run does not lie inside /apps/A.app. Both paths
    // must be resolved already, as only text is compared.
    const std::string prefix = folder.string() + "/";
    return path.string().compare(0, prefix.size(), prefix) == 0;
}

} // namespace

WorkspaceApplicationOpener::WorkspaceApplicationOpener(const base::FileSystem& fileSystem)
    : fileSystem_(fileSystem) {}

std::filesystem::path
WorkspaceApplicationOpener::executable(const std::filesystem::path& bundle) const {
    const std::filesystem::path bundleReal = resolved(bundle);
    std::optional<catalog::InfoDictionary> info;
    try {
        info = catalog::InfoDictionary::fromPropertyList(fileSystem_.readAll(
            bundleReal / "Contents" / "Info.plist", catalog::BundleReader::kMaxPropertyListBytes));
    } catch (const base::SystemError& error) {
        throw LauncherError::launchFailed(error.localizedDescription());
    }
    if (!info) {
        throw LauncherError::launchFailed("the bundle's Info.plist is not a property list");
    }
    const auto executableName = info->text("CFBundleExecutable");
    if (!executableName) {
        throw LauncherError::launchFailed("the bundle names no executable");
    }
    // The name comes from the bundle itself, so it is checked before it becomes part of a path.
    if (!catalog::BundleReader::isPlainName(*executableName)) {
        throw LauncherError::launchFailed("the bundle's executable name is not a file name");
    }
    const std::filesystem::path real =
        resolved(bundleReal / "Contents" / "MacOS" / *executableName);
    // A symbolic link may point anywhere; the program must still be part of the bundle.
    if (!liesInside(real, bundleReal)) {
        throw LauncherError::launchFailed("the executable lies outside the bundle");
    }
    struct stat status {};
    if (::stat(real.c_str(), &status) != 0) {
        throw LauncherError::launchFailed(
            base::SystemError::fromErrno(errno).localizedDescription());
    }
    // A folder also gets through the steps above, so the type is tested separately.
    if (!S_ISREG(status.st_mode)) {
        throw LauncherError::launchFailed("the executable is not a regular file");
    }
    return real;
}

base::Task<void> WorkspaceApplicationOpener::open(core::AppRecord record) {
    // Stays outside the try, as it reports its failures as LauncherError already.
    const std::filesystem::path program = executable(record.url);
    try {
        DetachedProcess::spawn(program, {program.string()});
    } catch (const base::SystemError& error) {
        throw LauncherError::launchFailed(error.localizedDescription());
    }
    // Makes this function a coroutine although it awaits nothing.
    co_return;
}

} // namespace velmora::live
