/*
 * Checks whether an application bundle may be trashed and carries out the move. eligibility() runs
 * the checks and stores a signature of the bundle under the record's identifier. recycle() picks
 * up that signature, repeats the checks with a fresh running list, compares the signature with the
 * bundle as it is now, and only then hands the path to one of the two injected trash functions.
 * The stored signatures and the snapshot of running applications are the state shared between
 * calls.
 */
#include "features/recycling/WorkspaceApplicationRecycler.h"

#include "core/model/LauncherError.h"

#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <system_error>

namespace velmora::recycling {
namespace {

using core::LauncherError;
using FileTime = WorkspaceApplicationRecycler::FileTime;

// Keeps the nanoseconds, so two changes within one second still differ: 5 s and 250 ns become
// 5000000250 ns.
FileTime fileTime(const timespec& time) {
    return FileTime(std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec));
}

// The path with every link resolved, or its standardized form when it cannot be resolved.
std::filesystem::path realOrStandardized(const std::filesystem::path& path) {
    std::error_code error;
    auto real = std::filesystem::canonical(path, error);
    return error ? WorkspaceApplicationRecycler::standardized(path) : real;
}

} // namespace

WorkspaceApplicationRecycler::WorkspaceApplicationRecycler(
    TrashExecutor trashExecutor, AdministratorTrash administratorTrash,
    std::shared_ptr<const RunningApplicationsProviding> running,
    std::optional<std::string> ownBundleID, const Path& ownBundleURL,
    const base::UptimeClock& clock, uid_t currentUserID)
    : trashExecutor_(std::move(trashExecutor)), administratorTrash_(std::move(administratorTrash)),
      runningApplications_(std::move(running)), ownBundleID_(std::move(ownBundleID)),
      ownCanonicalURL_(standardized(ownBundleURL)), clock_(clock), currentUserID_(currentUserID) {
    std::error_code error;
    ownRealURL_ = std::filesystem::canonical(ownBundleURL, error);
    if (error) {
        // An empty path marks the real location as unknown, and isOwnBundle() then skips that
        // comparison.
        ownRealURL_.clear();
    }
}

WorkspaceApplicationRecycler::Path WorkspaceApplicationRecycler::standardized(const Path& path) {
    Path normal = path.lexically_normal();
    if (normal.has_filename() || normal == normal.root_path()) {
        return normal;
    }
    // A trailing separator survives normalization as an empty file name, and the parent path drops
    // it: "/Apps/x/../Foo.app/" becomes "/Apps/Foo.app/" and then "/Apps/Foo.app". The root and an
    // empty path were returned above.
    return normal.parent_path();
}

std::optional<WorkspaceApplicationRecycler::ResourceSignature>
WorkspaceApplicationRecycler::resourceSignature(const Path& bundle) {
    struct stat folder {};
    if (::stat(bundle.c_str(), &folder) != 0) {
        return std::nullopt;
    }
    ResourceSignature signature;
    // An inode number is unique only within its device, so both are needed.
    signature.fileIdentifier = std::to_string(static_cast<unsigned long long>(folder.st_dev)) +
                               ":" + std::to_string(static_cast<unsigned long long>(folder.st_ino));
    signature.modificationDate = fileTime(folder.st_mtim);
    struct stat info {};
    // Rewriting Info.plist in place does not touch the bundle folder's own date, so the file is
    // dated separately. When it cannot be read the field stays empty, which also differs from a
    // later signature that has a date.
    if (::stat((bundle / "Contents" / "Info.plist").c_str(), &info) == 0) {
        signature.infoPlistModificationDate = fileTime(info.st_mtim);
    }
    return signature;
}

WorkspaceApplicationRecycler::Route WorkspaceApplicationRecycler::route(const Path& bundle) const {
    struct stat status {};
    if (::stat(bundle.c_str(), &status) != 0) {
        return Route::administrator;
    }
    // Standardizing first matters: the parent of "/Apps/Foo.app/" would otherwise be the bundle
    // itself.
    const Path parent = standardized(bundle).parent_path();
    const bool mine = status.st_uid == currentUserID_;
    // Moving a folder changes its entry in the parent and can require write access to the folder
    // too, so both are tested besides ownership.
    if (mine && ::access(bundle.c_str(), W_OK) == 0 && ::access(parent.c_str(), W_OK) == 0) {
        return Route::workspace;
    }
    return Route::administrator;
}

// Returns a reference into the snapshot, valid until the next refresh replaces it. A snapshot
// taken at 10.0 serves calls that accept a reused list while the clock is below 11.0. A fresh
// query renews it for later callers too.
const RunningApps& WorkspaceApplicationRecycler::running(bool fresh) {
    const double now = clock_.now();
    if (!fresh && runningSnapshot_ && now - runningSnapshot_->second < runningListLifetime) {
        return runningSnapshot_->first;
    }
    RunningApps apps;
    // Without a provider the lists stay empty, and no application counts as running.
    if (runningApplications_) {
        apps = runningApplications_->runningApplications();
    }
    // Compare real paths on both sides: a link or a "..", on either, must not hide a match.
    RunningApps real;
    real.bundleIDs = std::move(apps.bundleIDs);
    for (const auto& url : apps.urls) {
        real.urls.insert(realOrStandardized(url));
    }
    runningSnapshot_ = std::make_pair(std::move(real), now);
    return runningSnapshot_->first;
}

// One match is enough: the identifier, the path as written, or the path with links resolved. The
// last finds the launcher when it is reached through a link.
bool WorkspaceApplicationRecycler::isOwnBundle(const core::AppRecord& record) const {
    if (record.bundleID && ownBundleID_ && *record.bundleID == *ownBundleID_) {
        return true;
    }
    if (standardized(record.url) == ownCanonicalURL_) {
        return true;
    }
    return !ownRealURL_.empty() && realOrStandardized(record.url) == ownRealURL_;
}

// The first failed check decides the reason. The record's flags come before the checks that need
// the running list or the disk, and an unreadable bundle gives unknown, not ineligible.
DeletionEligibility WorkspaceApplicationRecycler::evaluate(const core::AppRecord& record,
                                                           bool freshRunningList) {
    if (record.isSystem) {
        return DeletionEligibility::ineligible("system applications cannot be deleted");
    }
    if (record.isSymbolicLink) {
        return DeletionEligibility::ineligible("linked applications cannot be deleted");
    }
    if (isOwnBundle(record)) {
        return DeletionEligibility::ineligible("Velmora cannot delete itself");
    }
    const RunningApps& apps = running(freshRunningList);
    const bool idRunning = record.bundleID && apps.bundleIDs.count(*record.bundleID) > 0;
    if (idRunning || apps.urls.count(realOrStandardized(record.url)) > 0) {
        return DeletionEligibility::ineligible("quit the application before deleting it");
    }
    if (!resourceSignature(record.url)) {
        return DeletionEligibility::unknown("the application could not be read");
    }
    return DeletionEligibility::eligible();
}

DeletionEligibility WorkspaceApplicationRecycler::eligibility(const core::AppRecord& record,
                                                              bool freshRunningList) {
    DeletionEligibility result = evaluate(record, freshRunningList);
    std::optional<ResourceSignature> signature;
    if (result.isEligible()) {
        signature = resourceSignature(record.url);
    }
    // Tests the signature and not the result, because the bundle may vanish between the check in
    // evaluate() and this second reading. A refusal also drops the signature of an earlier
    // approval.
    if (signature) {
        confirmedSignatures_.insert_or_assign(record.id, *signature);
    } else {
        confirmedSignatures_.erase(record.id);
    }
    return result;
}

// Takes the record by value, so that the coroutine owns it while it is suspended in a trash
// function.
base::Task<void> WorkspaceApplicationRecycler::recycle(core::AppRecord record, bool confirmed) {
    if (!confirmed) {
        co_return;
    }
    // Must be read before eligibility() below, which overwrites the entry with the present
    // signature; the comparison would then miss a change made since the user was asked.
    std::optional<ResourceSignature> stored;
    if (const auto found = confirmedSignatures_.find(record.id);
        found != confirmedSignatures_.end()) {
        stored = found->second;
    }
    if (!eligibility(record, true).isEligible()) {
        throw LauncherError::deleteIneligible();
    }
    // Without a stored signature there is nothing to compare, and the fresh evaluation alone
    // decides.
    if (stored && resourceSignature(record.url) != stored) {
        throw LauncherError::recycleFailed(
            "the application changed before it could be moved to the Trash");
    }

    if (route(record.url) == Route::workspace) {
        std::map<Path, Path> moved;
        std::optional<std::string> failure;
        if (!trashExecutor_) {
            throw LauncherError::recycleFailed("no trash is available");
        }
        try {
            std::vector<Path> items{record.url};
            moved = co_await trashExecutor_(std::move(items));
        } catch (const std::exception& error) {
            failure = error.what();
        }
        if (failure) {
            throw LauncherError::recycleFailed(*failure);
        }
        // Returning without an exception is not enough: the answer must hold an entry under the
        // very path that was passed in.
        if (moved.find(record.url) == moved.end()) {
            throw LauncherError::recycleFailed(
                "the system did not move the application to the Trash");
        }
    } else {
        std::optional<std::string> failure;
        if (!administratorTrash_) {
            throw LauncherError::recycleFailed("no administrator route is available");
        }
        try {
            co_await administratorTrash_(record.url);
        } catch (const LauncherError&) {
            throw;
        } catch (const std::exception& error) {
            failure = error.what();
        }
        if (failure) {
            throw LauncherError::recycleFailed(*failure);
        }
    }
    // Reached only after a successful move; a later bundle under the same identifier starts
    // without a signature.
    confirmedSignatures_.erase(record.id);
}

} // namespace velmora::recycling
