/*
 * Moves an application bundle to the Trash, either through the injected workspace executor or
 * through a privileged helper. The privileged path checks the source and the Trash, reserves a
 * name, runs the helper on the worker, returns to the main executor and then verifies where the
 * bundle ended up. Device and inode numbers taken at the first check identify the bundle
 * throughout. Once a name is reserved, each failure after the helper run releases it before
 * throwing.
 */
#include "live/AdministratorTrash.h"

#include "core/model/LauncherError.h"
#include "live/trashhelper/TrashHelperStatus.h"

#include <sys/stat.h>

#include <cerrno>
#include <exception>
#include <optional>
#include <system_error>

namespace velmora::live {
namespace {

using core::LauncherError;

// Resolves links and dot segments. A path that does not exist also gives nothing, so a result
// means that it existed at that moment.
std::optional<std::filesystem::path> realPath(const std::filesystem::path& path) {
    std::error_code error;
    auto real = std::filesystem::canonical(path, error);
    if (error) {
        return std::nullopt;
    }
    return real;
}

// Compares text, so both paths must already be real ones. The added slash keeps
// "/Applications2/A.app" from counting as inside "/Applications", and the folder is not inside
// itself.
bool liesInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const std::string prefix = folder.string() + "/";
    return path.string().compare(0, prefix.size(), prefix) == 0;
}

// Describes the path itself: for a symbolic link this is the link, not its target.
std::optional<struct stat> linkStatus(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return status;
}

// Because the status is that of the path itself, a link to a folder fails the directory test even
// when its target belongs to `owner`.
bool isOwnedRealFolder(const std::filesystem::path& path, uid_t owner) {
    const auto status = linkStatus(path);
    return status && S_ISDIR(status->st_mode) && status->st_uid == owner;
}

// Device and inode together identify one folder whatever its name. A rename keeps both, whereas a
// copy gets a new inode and does not match.
bool isFolder(const std::optional<struct stat>& status, dev_t device, ino_t inode) {
    return status && S_ISDIR(status->st_mode) && status->st_dev == device &&
           status->st_ino == inode;
}

// Why the helper did not move the bundle, from its exit status.
std::string helperFailure(int status) {
    using trashhelper::TrashHelperStatus;
    // The status may be a number with no enumerator, for example one from pkexec itself; the
    // default case then reports the number.
    switch (static_cast<TrashHelperStatus>(status)) {
    case TrashHelperStatus::applicationFolderNotSafe:
        return "the application folder is not safe to use";
    case TrashHelperStatus::trashNotSafe:
        return "the Trash folder is not safe to use";
    case TrashHelperStatus::sourceChanged:
        return "the application changed before it could be moved";
    case TrashHelperStatus::destinationTaken:
        return "its name in the Trash was taken meanwhile";
    default:
        return "the system refused the move (" + std::to_string(status) + ")";
    }
}

} // namespace

AdministratorTrash::AdministratorTrash(
    base::Executor& mainExecutor, base::Executor& worker, std::shared_ptr<ProcessRunning> runner,
    FreedesktopTrash& trash, recycling::WorkspaceApplicationRecycler::TrashExecutor workspaceTrash,
    std::vector<Path> applicationFolders, uid_t userID, Path helper)
    : mainExecutor_(mainExecutor), worker_(worker), runner_(std::move(runner)), trash_(trash),
      workspaceTrash_(std::move(workspaceTrash)),
      applicationFolders_(std::move(applicationFolders)), userID_(userID),
      helper_(std::move(helper)) {}

std::optional<AdministratorTrash::Path> AdministratorTrash::userTrashDirectory() {
    auto trash = FreedesktopTrash::homeTrashDirectory();
    if (!trash) {
        return std::nullopt;
    }
    return *trash / "files";
}

AdministratorTrash::Path AdministratorTrash::defaultHelperPath() {
    std::error_code error;
    // On Linux this link names the running binary, so the helper is found beside it whatever the
    // working directory is.
    const Path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without it the name stays relative, and the runner refuses to start it.
    return error ? Path(helperName) : program.parent_path() / helperName;
}

std::vector<std::string> AdministratorTrash::privilegedMoveArguments(const Path& helper,
                                                                     const CheckedSource& source,
                                                                     const Path& destination) {
    // The order is the helper's positional interface. Each value is an argument of its own, so a
    // path with spaces needs no quoting; device and inode are written in decimal.
    return {pkexecPath,
            helper.string(),
            source.path.string(),
            std::to_string(source.device),
            std::to_string(source.inode),
            destination.string(),
            source.folder.string()};
}

AdministratorTrash::CheckedSource AdministratorTrash::checkedSource(const Path& url) const {
    // Links are resolved first, so the extension and the location are judged on the real bundle. A
    // link named "A.app" that leads to a folder without that extension is refused.
    const auto source = realPath(url);
    const auto status = source ? linkStatus(*source) : std::nullopt;
    if (!source || !status || !S_ISDIR(status->st_mode) || source->extension() != ".app") {
        throw LauncherError::recycleFailed("the application is not a bundle in place");
    }
    for (const Path& folder : applicationFolders_) {
        // A configured folder that cannot be resolved is skipped. If several contain the bundle,
        // the first in the list is the one passed to the helper.
        if (const auto real = realPath(folder); real && liesInside(*source, *real)) {
            return CheckedSource{*source, *real, status->st_dev, status->st_ino};
        }
    }
    throw LauncherError::recycleFailed("the application is not in an application folder");
}

AdministratorTrash::Path AdministratorTrash::checkedTrash(const Path& trashDirectory) const {
    // Resolving both sides lets two spellings of the same folder compare equal. Resolving also
    // hides links, which is why the ownership test below looks at the unresolved paths.
    const auto expected = realPath(trash_.filesDirectory());
    const auto given = realPath(trashDirectory);
    // The trash and its files folder are the user's own folders, not links to elsewhere:
    // whatever the privileged move is pointed at ends up in there.
    if (!expected || !given || *expected != *given ||
        !isOwnedRealFolder(trash_.directory(), userID_) ||
        !isOwnedRealFolder(trash_.filesDirectory(), userID_)) {
        throw LauncherError::recycleFailed("the Trash folder is not safe to use");
    }
    return *given;
}

void AdministratorTrash::checkArrival(const CheckedSource& source, const Path& destination,
                                      const Path& realTrash) {
    // Only the checked bundle counts as still in place; another item that has since appeared at
    // the path does not fail the move.
    if (isFolder(linkStatus(source.path), source.device, source.inode)) {
        throw LauncherError::recycleFailed("the application is still in place");
    }
    // The bundle that was checked, in the Trash that was checked: a folder swapped for a link
    // since would show here as another real path.
    const auto real = realPath(destination);
    if (!isFolder(linkStatus(destination), source.device, source.inode) || !real ||
        *real != realTrash / destination.filename()) {
        throw LauncherError::recycleFailed("the system did not move the application to the Trash");
    }
}

base::Task<AdministratorTrash::Path> AdministratorTrash::move(Path url, Route route,
                                                              Path trashDirectory) {
    // The other two routes, workspace and finder, share the code below.
    if (route == Route::privileged) {
        co_return co_await movePrivileged(std::move(url), std::move(trashDirectory));
    }
    if (!workspaceTrash_) {
        throw LauncherError::recycleFailed("no trash is available");
    }
    // `url` is copied, not moved, because it is the key for looking up the result after the wait.
    std::vector<Path> items{url};
    const auto moved = co_await workspaceTrash_(std::move(items));
    // The result maps each original path to its new one; a missing entry means the item was not
    // moved.
    if (const auto found = moved.find(url); found != moved.end()) {
        co_return found->second;
    }
    throw LauncherError::recycleFailed("the system did not move the application to the Trash");
}

base::Task<AdministratorTrash::Path> AdministratorTrash::movePrivileged(Path url,
                                                                        Path trashDirectory) {
    // The checks come before the reservation, so a refusal here leaves nothing to release.
    const CheckedSource source = checkedSource(url);
    try {
        // Must precede checkedTrash, which refuses a Trash folder that does not exist yet.
        trash_.prepare();
    } catch (const std::exception&) {
        throw LauncherError::recycleFailed("the Trash folder is not safe to use");
    }
    const Path realTrash = checkedTrash(trashDirectory);
    FreedesktopTrash::Reservation reservation;
    try {
        // The name comes from the resolved bundle, not from `url`, which may be a link with
        // another name.
        reservation = trash_.reserve(source.path.filename().string(), source.path);
    } catch (const std::exception& error) {
        throw LauncherError::recycleFailed(error.what());
    }
    // The helper opens every folder on the way without following links, so it is given the
    // real one.
    const Path destination = realTrash / reservation.files.filename();
    const auto arguments = privilegedMoveArguments(helper_, source, destination);

    int status = -1;
    // A separate flag tells a program that never ran from one that ended with some status. The
    // exception is only noted, because a coroutine cannot wait inside a catch handler and must
    // still return to the main executor.
    bool started = false;
    co_await base::resumeOn(worker_);
    try {
        status = runner_->run(arguments);
        started = true;
    } catch (const std::exception&) {
    }
    // Back to the main executor before `trash_` is used again.
    co_await base::resumeOn(mainExecutor_);

    if (!started) {
        trash_.release(reservation);
        throw LauncherError::recycleFailed("the system request could not be prepared");
    }
    // Tested before the general failure, since 126 is also nonzero and would otherwise be reported
    // as a failed move instead of a cancellation.
    if (status == authorizationDismissed) {
        trash_.release(reservation);
        throw LauncherError::adminAuthorizationCancelled();
    }
    if (status != 0) {
        trash_.release(reservation);
        throw LauncherError::recycleFailed(helperFailure(status));
    }
    // An exit status of 0 is not taken as proof; the file system has to show the checked bundle at
    // the destination.
    try {
        checkArrival(source, destination, realTrash);
    } catch (const LauncherError&) {
        trash_.release(reservation);
        throw;
    }
    // The answer is the path as reserved, not the resolved one given to the helper.
    co_return reservation.files;
}

} // namespace velmora::live
