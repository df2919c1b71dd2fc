/*
 * Chains catalog refreshes as tasks on the main executor: each waits for its predecessor, takes a
 * new snapshot, reconciles the layout, updates the view, records first sightings and, under a date
 * sort, fetches dates. Other paths record launches and fetch dates again after a launch elsewhere
 * or a hide. The task bodies are static and take a weak handle, because the refresher may be gone
 * after any co_await; members are touched again only once the handle has been retested.
 */
#include "runtime/CatalogRefresher.h"

#include "base/TaskCompletion.h"
#include "catalog/AppActivityStore.h"
#include "catalog/AppDateProviding.h"
#include "catalog/CatalogService.h"
#include "coordinator/LayoutCoordinator.h"
#include "runtime/CatalogView.h"
#include "runtime/ErrorDescription.h"

#include <exception>
#include <utility>
#include <vector>

namespace velmora::runtime {

using diagnostics::DiagnosticCategory;

namespace {

// The caller's side of a queued refresh: waits for it to end.
base::Task<void> completionOf(base::TaskHandle<void> refresh) {
    co_await base::TaskCompletion<void>(std::move(refresh));
}

} // namespace

CatalogRefresher::CatalogRefresher(base::Executor& mainExecutor, base::Scheduler& scheduler,
                                   const base::WallClock& clock, diagnostics::DiagnosticSink log)
    : mainExecutor_(mainExecutor), scheduler_(scheduler), clock_(clock), log_(std::move(log)) {}

void CatalogRefresher::catalogFilesChanged() {
    // Three reports before the waiting refresh starts give one refresh: the first sets the flag
    // and the other two return here.
    if (!isBootstrapped_ || refreshQueued_) {
        return; // the bootstrap's first refresh, or the one waiting, will see this change too
    }
    refreshQueued_ = true;
    base::startTask(mainExecutor_, refreshCatalogOnce(false));
}

base::Task<void> CatalogRefresher::refreshCatalogOnce(bool applyDuringEdit) {
    // Chained now, not when the caller first awaits, so that refreshes keep request order.
    base::TaskHandle<void> refresh = base::startTask(
        mainExecutor_, refreshAfter(weakFactory_.weak(), lastRefresh_, applyDuringEdit));
    // Replaced only after the old handle was passed on as predecessor above; the other order would
    // make a refresh wait for itself. With requests A, B and C, B waits for A and C for B.
    lastRefresh_ = refresh;
    return completionOf(std::move(refresh));
}

base::Task<void> CatalogRefresher::refreshAfter(Weak self,
                                                std::optional<base::TaskHandle<void>> predecessor,
                                                bool applyDuringEdit) {
    // The first refresh has no predecessor.
    co_await base::TaskCompletion<void>(std::move(predecessor));
    if (!self) {
        co_return;
    }
    // Cleared only as a refresh starts: changes during it queue exactly one more.
    self->refreshQueued_ = false;
    co_await performCatalogRefresh(self, applyDuringEdit);
}

// Expects a live `self`, which refreshAfter has just tested.
base::Task<void> CatalogRefresher::performCatalogRefresh(Weak self, bool applyDuringEdit) {
    // A copy, so the scan, the reconcile and the view update of one refresh use the same parts
    // even if attach() runs in between.
    const Parts parts = self->parts_;
    if (parts.catalogService == nullptr || parts.coordinator == nullptr || parts.view == nullptr) {
        co_return;
    }
    // Carried out of the handler so that one test of `self` below covers both success and failure.
    std::exception_ptr failure;
    core::CatalogSnapshot snapshot;
    try {
        snapshot = co_await parts.catalogService->refresh();
        if (!self) {
            co_return;
        }
        // Stored before the reconcile: if that throws, currentSnapshot_ is already the new one
        // while the view keeps its old catalog and catalogError_ is set.
        self->currentSnapshot_ = snapshot;
        co_await parts.coordinator->reconcile(snapshot, applyDuringEdit);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    // A LauncherError is kept and logged under its own code; anything else becomes
    // catalogUnavailable, logged as "unexpected".
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const core::LauncherError& error) {
            self->noteRefreshFailure(error, error.diagnosticCode());
        } catch (...) {
            self->noteRefreshFailure(core::LauncherError::catalogUnavailable("refresh failed"),
                                     "unexpected");
        }
        co_return;
    }
    // Reached only when scan and reconcile both succeeded. The view gets the catalog before the
    // wait on the activity store, and the next refresh in the chain starts only after the steps
    // below have ended too.
    self->catalogError_.reset();
    parts.view->updateCatalog(snapshot, applyDuringEdit);
    co_await recordFirstSeen(self, snapshot);
    if (self && self->isUnderDateSort()) {
        co_await fetchDates(self);
    }
}

void CatalogRefresher::noteRefreshFailure(core::LauncherError error, std::string_view code) {
    catalogError_ = error;
    log(DiagnosticCategory::layout, "catalogRefreshFailed error=" + std::string(code));
    if (parts_.view != nullptr) {
        parts_.view->noteFailure(error);
    }
}

base::Task<void> CatalogRefresher::recordFirstSeen(Weak self, core::CatalogSnapshot snapshot) {
    catalog::AppActivityStore* const store = self->parts_.activityStore;
    if (store == nullptr) {
        co_return;
    }
    std::vector<std::string> ids;
    ids.reserve(snapshot.apps.size());
    for (const core::AppRecord& app : snapshot.apps) {
        ids.push_back(app.id);
    }
    // A failure here ends as a log line and leaves catalogError_ clear, so the refresh goes on to
    // the dates.
    std::exception_ptr failure;
    try {
        co_await store->recordFirstSeen(std::move(ids), self->clock_.now());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self) {
        self->log(DiagnosticCategory::error,
                  "app activity not recorded: " + errorDescription(failure));
    }
}

void CatalogRefresher::recordLaunch(const std::string& appID) {
    if (parts_.activityStore == nullptr) {
        return;
    }
    base::startTask(mainExecutor_, recordLaunchNow(weakFactory_.weak(), appID));
}

// Takes the id by value because the task can outlast the string the caller of recordLaunch passed
// by reference.
base::Task<void> CatalogRefresher::recordLaunchNow(Weak self, std::string appID) {
    if (!self || self->parts_.activityStore == nullptr) {
        co_return;
    }
    std::exception_ptr failure;
    try {
        co_await self->parts_.activityStore->recordLaunchFromLauncher(std::move(appID),
                                                                      self->clock_.now());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self) {
        self->log(DiagnosticCategory::error,
                  "app activity not recorded: " + errorDescription(failure));
    }
}

base::Task<void> CatalogRefresher::refreshAppDates() {
    return fetchDates(weakFactory_.weak());
}

base::Task<void> CatalogRefresher::fetchDates(Weak self) {
    if (!self || self->parts_.dateProvider == nullptr || !self->currentSnapshot_) {
        co_return;
    }
    // Each request takes the next number. If request 1 is still waiting when request 2 starts, the
    // member holds 2, so 1 drops its dates on return, whichever of the two finishes first.
    const std::uint64_t token = ++self->dateRefreshToken_;
    core::AppDatesByID dates =
        co_await self->parts_.dateProvider->dates(self->currentSnapshot_->apps);
    if (!self || self->dateRefreshToken_ != token) {
        co_return; // a later refresh has started: its dates are the ones to show
    }
    self->appDatesLoaded_ = true;
    if (self->parts_.view != nullptr) {
        self->parts_.view->updateAppDates(std::move(dates));
    }
}

void CatalogRefresher::appLaunchedElsewhere() {
    if (!isUnderDateSort()) {
        return;
    }
    // Restarts the delay: launches at 0, 1 and 1.5 seconds give one fetch at 3.5 seconds.
    cancelPendingDateRefresh();
    dateRefreshAfterLaunch_ =
        base::startTask(mainExecutor_, refreshDatesLater(weakFactory_.weak()));
}

base::Task<void> CatalogRefresher::refreshDatesLater(Weak self) {
    try {
        co_await base::delay(self->scheduler_, self->mainExecutor_, dateRefreshDelay);
        // The wake-up may have been queued before a cancel that came after it.
        co_await base::checkCancellation();
    } catch (const base::CancelledError&) {
        co_return;
    }
    // The sort order is tested again there, since it may have changed during the delay.
    co_await refreshDatesNow(self);
}

void CatalogRefresher::presentationChanged(bool isPresented) {
    // Only a change from shown to hidden counts; a repeated report of hidden does nothing. The
    // previous state is updated under every sort order, so a later switch to a date order starts
    // from the right one.
    const bool hid = wasPresented_ && !isPresented;
    wasPresented_ = isPresented;
    if (hid && isUnderDateSort()) {
        base::startTask(mainExecutor_, refreshDatesNow(weakFactory_.weak()));
    }
}

base::Task<void> CatalogRefresher::refreshDatesNow(Weak self) {
    if (self && self->isUnderDateSort()) {
        co_await fetchDates(self);
    }
}

void CatalogRefresher::cancelPendingDateRefresh() {
    if (dateRefreshAfterLaunch_) {
        dateRefreshAfterLaunch_->cancel();
        dateRefreshAfterLaunch_.reset();
    }
}

void CatalogRefresher::log(DiagnosticCategory category, std::string message) const {
    if (log_) {
        log_(category, std::move(message));
    }
}

bool CatalogRefresher::isUnderDateSort() const {
    // Without a check no date order is assumed; calling an empty std::function would throw.
    return parts_.isUnderDateSort && parts_.isUnderDateSort();
}

} // namespace velmora::runtime
