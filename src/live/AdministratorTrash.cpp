#include "live/AdministratorTrash.h"

#include "core/model/LauncherError.h"

#include <sys/stat.h>

#include <cerrno>
#include <exception>
#include <optional>
#include <system_error>

namespace velmora::live {
namespace {

using core::LauncherError;

std::optional<std::filesystem::path> realPath(const std::filesystem::path& path) {
    std::error_code error;
    auto real = std::filesystem::canonical(path, error);
    if (error) {
        return std::nullopt;
    }
    return real;
}

bool liesInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const std::string prefix = folder.string() + "/";
    return path.string().compare(0, prefix.size(), prefix) == 0;
}

std::optional<struct stat> linkStatus(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return status;
}

bool isOwnedRealFolder(const std::filesystem::path& path, uid_t owner) {
    const auto status = linkStatus(path);
    return status && S_ISDIR(status->st_mode) && status->st_uid == owner;
}

} // namespace

AdministratorTrash::AdministratorTrash(
    base::Executor& mainExecutor, base::Executor& worker, std::shared_ptr<ProcessRunning> runner,
    FreedesktopTrash& trash, recycling::WorkspaceApplicationRecycler::TrashExecutor workspaceTrash,
    std::vector<Path> applicationFolders, uid_t userID)
    : mainExecutor_(mainExecutor), worker_(worker), runner_(std::move(runner)), trash_(trash),
      workspaceTrash_(std::move(workspaceTrash)),
      applicationFolders_(std::move(applicationFolders)), userID_(userID) {}

std::optional<AdministratorTrash::Path> AdministratorTrash::userTrashDirectory() {
    auto trash = FreedesktopTrash::homeTrashDirectory();
    if (!trash) {
        return std::nullopt;
    }
    return *trash / "files";
}

std::vector<std::string> AdministratorTrash::privilegedMoveArguments(const Path& source,
                                                                     const Path& destination) {
    return {pkexecPath, movePath, "-n", "-T", "--", source.string(), destination.string()};
}

AdministratorTrash::Path AdministratorTrash::checkedSource(const Path& url) const {
    const auto source = realPath(url);
    const auto status = source ? linkStatus(*source) : std::nullopt;
    if (!source || !status || !S_ISDIR(status->st_mode) || source->extension() != ".app") {
        throw LauncherError::recycleFailed("the application is not a bundle in place");
    }
    for (const Path& folder : applicationFolders_) {
        if (const auto real = realPath(folder); real && liesInside(*source, *real)) {
            return *source;
        }
    }
    throw LauncherError::recycleFailed("the application is not in an application folder");
}

void AdministratorTrash::checkTrash(const Path& trashDirectory) const {
    const auto expected = realPath(trash_.filesDirectory());
    const auto given = realPath(trashDirectory);
    // The trash and its files folder are the user's own folders, not links to elsewhere:
    // whatever the privileged move is pointed at ends up in there.
    if (!expected || !given || *expected != *given ||
        !isOwnedRealFolder(trash_.directory(), userID_) ||
        !isOwnedRealFolder(trash_.filesDirectory(), userID_)) {
        throw LauncherError::recycleFailed("the Trash folder is not safe to use");
    }
}

base::Task<AdministratorTrash::Path> AdministratorTrash::move(Path url, Route route,
                                                              Path trashDirectory) {
    if (route == Route::privileged) {
        co_return co_await movePrivileged(std::move(url), std::move(trashDirectory));
    }
    if (!workspaceTrash_) {
        throw LauncherError::recycleFailed("no trash is available");
    }
    std::vector<Path> items{url};
    const auto moved = co_await workspaceTrash_(std::move(items));
    if (const auto found = moved.find(url); found != moved.end()) {
        co_return found->second;
    }
    throw LauncherError::recycleFailed("the system did not move the application to the Trash");
}

base::Task<AdministratorTrash::Path> AdministratorTrash::movePrivileged(Path url,
                                                                        Path trashDirectory) {
    const Path source = checkedSource(url);
    try {
        trash_.prepare();
    } catch (const std::exception&) {
        throw LauncherError::recycleFailed("the Trash folder is not safe to use");
    }
    checkTrash(trashDirectory);
    FreedesktopTrash::Reservation reservation;
    try {
        reservation = trash_.reserve(source.filename().string(), source);
    } catch (const std::exception& error) {
        throw LauncherError::recycleFailed(error.what());
    }
    const Path destination = reservation.files;
    const auto arguments = privilegedMoveArguments(source, destination);

    int status = -1;
    bool started = false;
    co_await base::resumeOn(worker_);
    try {
        status = runner_->run(arguments);
        started = true;
    } catch (const std::exception&) {
    }
    co_await base::resumeOn(mainExecutor_);

    if (!started) {
        trash_.release(reservation);
        throw LauncherError::recycleFailed("the system request could not be prepared");
    }
    if (status == authorizationDismissed) {
        trash_.release(reservation);
        throw LauncherError::adminAuthorizationCancelled();
    }
    if (status != 0) {
        trash_.release(reservation);
        throw LauncherError::recycleFailed("the system refused the move (" +
                                           std::to_string(status) + ")");
    }
    // mv -n succeeds without moving when the destination is taken: look, never assume.
    if (linkStatus(source)) {
        trash_.release(reservation);
        throw LauncherError::recycleFailed("the application is still in place");
    }
    const auto arrived = linkStatus(destination);
    if (!arrived || !S_ISDIR(arrived->st_mode)) {
        trash_.release(reservation);
        throw LauncherError::recycleFailed("the system did not move the application to the Trash");
    }
    co_return destination;
}

} // namespace velmora::live
