#pragma once

#include "base/Clock.h"
#include "features/recycling/ApplicationRecycling.h"
#include "features/recycling/RunningApplicationsProviding.h"
#include "features/recycling/RunningApps.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmora::recycling {

// Decides which applications the launcher may move to the Trash and moves them: never system
// or linked applications, the launcher itself or a running application, and never a bundle
// that changed since it was found eligible. Bundles the user cannot move alone go through the
// administrator route. Main thread.
class WorkspaceApplicationRecycler final : public ApplicationRecycling {
public:
    using RunningApps = recycling::RunningApps;
    using Path = std::filesystem::path;
    using FileTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::nanoseconds>;

    // The identity and age of a bundle, to notice that it was replaced or changed.
    struct ResourceSignature {
        std::string fileIdentifier; // "<device>:<inode>" of the bundle folder
        FileTime modificationDate;  // of the bundle folder, to the nanosecond
        std::optional<FileTime> infoPlistModificationDate; // of Contents/Info.plist, when readable

        friend bool operator==(const ResourceSignature&, const ResourceSignature&) = default;
    };

    // How a bundle is moved: by the user's own trash, or by the administrator route.
    enum class Route { workspace, administrator };

    // Moves items to the Trash; answers the new location of each item it moved.
    using TrashExecutor = std::function<base::Task<std::map<Path, Path>>(std::vector<Path>)>;
    // Moves one bundle to the Trash with elevated rights; answers its new location.
    using AdministratorTrash = std::function<base::Task<Path>(Path)>;

    // A recycler for the launcher whose bundle is `ownBundleURL` (identifier `ownBundleID`),
    // run by the user `currentUserID`; `clock` dates the reuse of running lists.
    WorkspaceApplicationRecycler(TrashExecutor trashExecutor, AdministratorTrash administratorTrash,
                                 std::shared_ptr<const RunningApplicationsProviding> running,
                                 std::optional<std::string> ownBundleID, const Path& ownBundleURL,
                                 const base::UptimeClock& clock, uid_t currentUserID);

    WorkspaceApplicationRecycler(const WorkspaceApplicationRecycler&) = delete;
    WorkspaceApplicationRecycler& operator=(const WorkspaceApplicationRecycler&) = delete;

    // Evaluates `record`; remembers the bundle's signature when eligible, forgets it otherwise.
    DeletionEligibility eligibility(const core::AppRecord& record, bool freshRunningList) override;
    // Moves `record` to the Trash when `confirmed`, after checking it afresh. Fails with
    // deleteIneligible, recycleFailed or the administrator route's own errors.
    base::Task<void> recycle(core::AppRecord record, bool confirmed) override;

    // The signature of the bundle at `bundle`, or nothing when it cannot be read.
    static std::optional<ResourceSignature> resourceSignature(const Path& bundle);
    // workspace when the bundle belongs to the current user and it and its folder are
    // writable; administrator otherwise, also when its attributes cannot be read.
    Route route(const Path& bundle) const;
    // `path` with "." and ".." segments and a trailing separator removed; links are kept.
    static Path standardized(const Path& path);

    // How long a running list serves queries that do not ask for a fresh one.
    static constexpr double runningListLifetime = 1.0;

private:
    DeletionEligibility evaluate(const core::AppRecord& record, bool freshRunningList);
    const RunningApps& running(bool fresh);
    bool isOwnBundle(const core::AppRecord& record) const;

    TrashExecutor trashExecutor_;
    AdministratorTrash administratorTrash_;
    std::shared_ptr<const RunningApplicationsProviding> runningApplications_; // shared
    std::optional<std::string> ownBundleID_;
    Path ownCanonicalURL_;
    Path ownRealURL_; // the same with links resolved; empty when it cannot be resolved
    const base::UptimeClock& clock_; // not owned; outlives the recycler
    uid_t currentUserID_ = 0;
    std::map<std::string, ResourceSignature> confirmedSignatures_;  // by application identifier
    std::optional<std::pair<RunningApps, double>> runningSnapshot_; // real paths; uptime taken
};

} // namespace velmora::recycling
