#pragma once

#include "base/Executor.h"
#include "base/Task.h"
#include "features/recycling/WorkspaceApplicationRecycler.h"
#include "live/FreedesktopTrash.h"
#include "live/ProcessRunning.h"

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace velmora::live {

// Moves a bundle the user cannot move alone into the user's Trash. The privileged route runs
// one fixed program through pkexec with an argument list (no shell): a move that never
// overwrites, of an application bundle in an application folder, into the user's own trash.
// Its result is checked afterwards, never assumed. Main thread; the privileged program runs on
// the worker while the caller waits.
class AdministratorTrash {
public:
    using Path = std::filesystem::path;

    enum class Route {
        workspace,  // the user's own trash, as the recycler's workspace route
        finder,     // the file manager's delete; on this platform the same trash
        privileged, // pkexec /bin/mv -n -T -- <source> <destination>
    };

    static constexpr const char* pkexecPath = "/usr/bin/pkexec";
    static constexpr const char* movePath = "/bin/mv";
    // pkexec's exit status when the user dismissed the authentication dialog.
    static constexpr int authorizationDismissed = 126;

    // Runs privileged programs with `runner` on `worker`, resuming on `mainExecutor`; records
    // moves in `trash`; accepts bundles below `applicationFolders` only; `userID` must own the
    // trash.
    AdministratorTrash(base::Executor& mainExecutor, base::Executor& worker,
                       std::shared_ptr<ProcessRunning> runner, FreedesktopTrash& trash,
                       recycling::WorkspaceApplicationRecycler::TrashExecutor workspaceTrash,
                       std::vector<Path> applicationFolders, uid_t userID);

    AdministratorTrash(const AdministratorTrash&) = delete;
    AdministratorTrash& operator=(const AdministratorTrash&) = delete;

    // Moves `url` into `trashDirectory` by `route`; answers where it now is. Fails with
    // adminAuthorizationCancelled when the user cancels, recycleFailed otherwise.
    base::Task<Path> move(Path url, Route route, Path trashDirectory);

    // The user's Trash folder, where moved items go: the home trash's "files" folder.
    static std::optional<Path> userTrashDirectory();
    // The argument list of the privileged move of `source` to `destination`.
    static std::vector<std::string> privilegedMoveArguments(const Path& source,
                                                            const Path& destination);

private:
    base::Task<Path> movePrivileged(Path url, Path trashDirectory);
    // The real path of `url` when it is an existing "*.app" folder in an application folder.
    Path checkedSource(const Path& url) const;
    // Throws unless `trashDirectory` is the user's own, unlinked trash "files" folder.
    void checkTrash(const Path& trashDirectory) const;

    base::Executor& mainExecutor_;           // not owned; outlives this object
    base::Executor& worker_;                 // not owned; outlives this object
    std::shared_ptr<ProcessRunning> runner_; // shared with the caller
    FreedesktopTrash& trash_;                // not owned; outlives this object
    recycling::WorkspaceApplicationRecycler::TrashExecutor workspaceTrash_;
    std::vector<Path> applicationFolders_;
    uid_t userID_ = 0;
};

} // namespace velmora::live
