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
// our own helper through pkexec with an argument list (no shell): a move that never
// overwrites, of the application bundle that was checked, from an application folder into the
// user's own trash, through folders opened without following links. Its result is checked
// afterwards by real path, never assumed. Main thread; the privileged program runs on the
// worker while the caller waits.
class AdministratorTrash {
public:
    using Path = std::filesystem::path;

    enum class Route {
        workspace,  // the user's own trash, as the recycler's workspace route
        finder,     // the file manager's delete; on this platform the same trash
        privileged, // pkexec <helper> <source> <device> <inode> <destination> <folder>
    };

    static constexpr const char* pkexecPath = "/usr/bin/pkexec";
    // The helper's file name, beside the launcher's binary.
    static constexpr const char* helperName = "velmora-trash-helper";
    // pkexec's exit status when the user dismissed the authentication dialog.
    static constexpr int authorizationDismissed = 126;

    // Runs privileged programs with `runner` on `worker`, resuming on `mainExecutor`; records
    // moves in `trash`; accepts bundles below `applicationFolders` only; `userID` must own the
    // trash; `helper` is the privileged program (defaultHelperPath() but in tests).
    AdministratorTrash(base::Executor& mainExecutor, base::Executor& worker,
                       std::shared_ptr<ProcessRunning> runner, FreedesktopTrash& trash,
                       recycling::WorkspaceApplicationRecycler::TrashExecutor workspaceTrash,
                       std::vector<Path> applicationFolders, uid_t userID, Path helper);

    AdministratorTrash(const AdministratorTrash&) = delete;
    AdministratorTrash& operator=(const AdministratorTrash&) = delete;

    // Moves `url` into `trashDirectory` by `route`; answers where it now is. Fails with
    // adminAuthorizationCancelled when the user cancels, recycleFailed otherwise.
    base::Task<Path> move(Path url, Route route, Path trashDirectory);

    // The user's Trash folder, where moved items go: the home trash's "files" folder.
    static std::optional<Path> userTrashDirectory();
    // The helper beside the running program's binary.
    static Path defaultHelperPath();

    // A bundle as it was checked before the move.
    struct CheckedSource {
        Path path;        // its real path
        Path folder;      // the real path of the application folder it lies in
        dev_t device = 0; // its identity, which the helper checks again
        ino_t inode = 0;
    };
    // The argument list of the privileged move of `source` to `destination` by `helper`.
    static std::vector<std::string> privilegedMoveArguments(const Path& helper,
                                                            const CheckedSource& source,
                                                            const Path& destination);

private:
    base::Task<Path> movePrivileged(Path url, Path trashDirectory);
    // `url` when it is an existing "*.app" folder in an application folder.
    CheckedSource checkedSource(const Path& url) const;
    // The real path of `trashDirectory`; throws unless it is the user's own, unlinked trash
    // "files" folder.
    Path checkedTrash(const Path& trashDirectory) const;
    // Throws unless `source` has gone and is now `destination`, inside `realTrash`.
    static void checkArrival(const CheckedSource& source, const Path& destination,
                             const Path& realTrash);

    base::Executor& mainExecutor_;           // not owned; outlives this object
    base::Executor& worker_;                 // not owned; outlives this object
    std::shared_ptr<ProcessRunning> runner_; // shared with the caller
    FreedesktopTrash& trash_;                // not owned; outlives this object
    recycling::WorkspaceApplicationRecycler::TrashExecutor workspaceTrash_;
    std::vector<Path> applicationFolders_;
    uid_t userID_ = 0;
    Path helper_;
};

} // namespace velmora::live
