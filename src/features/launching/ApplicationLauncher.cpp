/*
 * Looks an identifier up in a fresh catalog snapshot and, when it is there, starts a coroutine
 * that opens the application and reports the result. open() does the lookup and the immediate
 * reports; runOpening() makes the later one, either success or failure. Callbacks may be empty,
 * but the opener must not be null.
 */
#include "features/launching/ApplicationLauncher.h"

#include "base/SystemError.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace velmora::launching {
namespace {

// The opening owns copies of everything it touches, so it outlives the launcher safely.
base::Task<void> runOpening(std::shared_ptr<ApplicationOpening> opener, core::AppRecord record,
                            ApplicationLauncher::AppIDCallback onSuccess,
                            ApplicationLauncher::LaunchFailedCallback onLaunchFailed) {
    // Kept outside the try block so that the callbacks run after it: an exception thrown by a
    // callback is not mistaken for a failed launch.
    std::optional<core::LauncherError> failure;
    try {
        co_await opener->open(record);
    } catch (const core::LauncherError& error) {
        // Passed on unchanged, while other exceptions are wrapped as launchFailed.
        failure = error;
    } catch (const std::exception& error) {
        // SystemError's what() is its localized description.
        failure = core::LauncherError::launchFailed(error.what());
    } catch (...) {
        failure = core::LauncherError::launchFailed("unknown error");
    }
    if (failure) {
        if (onLaunchFailed) {
            onLaunchFailed(record, *failure);
        }
    } else if (onSuccess) {
        onSuccess(record.id);
    }
}

} // namespace

ApplicationLauncher::ApplicationLauncher(base::Executor& mainExecutor,
                                         CatalogProvider catalogProvider,
                                         std::shared_ptr<ApplicationOpening> opener,
                                         AppIDCallback onRequested, AppIDCallback onSuccess,
                                         UnavailableCallback onUnavailable,
                                         LaunchFailedCallback onLaunchFailed)
    : mainExecutor_(mainExecutor), catalogProvider_(std::move(catalogProvider)),
      opener_(std::move(opener)), onRequested_(std::move(onRequested)),
      onSuccess_(std::move(onSuccess)), onUnavailable_(std::move(onUnavailable)),
      onLaunchFailed_(std::move(onLaunchFailed)) {}

std::optional<base::TaskHandle<void>> ApplicationLauncher::open(const std::string& appID) {
    // Asked for on every call, so a changed catalog takes effect at the next opening. An empty
    // provider counts as no catalog.
    std::optional<core::CatalogSnapshot> snapshot;
    if (catalogProvider_) {
        snapshot = catalogProvider_();
    }
    std::optional<core::AppRecord> record;
    if (snapshot) {
        const auto& apps = snapshot->apps;
        const auto found = std::find_if(
            apps.begin(), apps.end(), [&](const core::AppRecord& app) { return app.id == appID; });
        if (found != apps.end()) {
            // Copied because the snapshot ends with this call while the opening goes on; with
            // duplicate identifiers the first record wins.
            record = *found;
        }
    }
    if (!record) {
        if (onUnavailable_) {
            onUnavailable_(core::LauncherError::missingApplication(appID));
        }
        return std::nullopt;
    }
    // Reported before the task is started, so it precedes the opening's success or failure.
    if (onRequested_) {
        onRequested_(appID);
    }
    return base::startTask(mainExecutor_,
                           runOpening(opener_, std::move(*record), onSuccess_, onLaunchFailed_));
}

} // namespace velmora::launching
