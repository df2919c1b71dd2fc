/*
 * Binds the shell actions' platform operations to the Linux services by storing closures in the
 * environment; the services are called when an action runs, not here.
 */
#include "runtime/LiveShellActionsPlatform.h"

#include <utility>

namespace velmora::runtime {

void LiveShellActionsPlatform::apply(ProductShellActions::Environment& environment,
                                     live::XdgDirectories::Environment user,
                                     std::filesystem::path temporaryRoot,
                                     live::FileManagerReveal reveal, const base::FileSystem& files,
                                     input::PermissionProbe& permission) {
    // `user` and `reveal` are moved into their closures, while `files` and `permission` are held
    // by reference.
    environment.downloadFolder = [user = std::move(user), &files] {
        return live::XdgDirectories::downloadFolder(user, files);
    };
    environment.temporaryRoot = std::move(temporaryRoot);
    environment.revealInFileManager =
        [reveal = std::move(reveal)](const std::filesystem::path& file) { reveal.reveal(file); };
    environment.promptForPermission = [&permission] { permission.request(); };
    // Cleared explicitly, so an operation set earlier does not survive.
    environment.openPermissionSettings = {};
    environment.isPermissionGranted = [&permission] { return permission.isGranted(); };
}

} // namespace velmora::runtime
