#pragma once

#include "base/Clock.h"
#include "base/Executor.h"
#include "base/Scheduler.h"
#include "base/Task.h"
#include "base/WeakPtr.h"
#include "core/model/CatalogSnapshot.h"
#include "core/model/LauncherError.h"
#include "diagnostics/DiagnosticSink.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace velmora::catalog {
class AppActivityStore;
class AppDateProviding;
class CatalogService;
} // namespace velmora::catalog
namespace velmora::coordinator {
class LayoutCoordinator;
}

namespace velmora::runtime {

class CatalogView;

// Keeps the launcher's picture of the installed applications current. Every refresh scans the
// catalog, reconciles the layout with it and hands it to the grid; refreshes run strictly one
// after another, and a burst of folder changes collapses into one waiting refresh. Around that
// it records when each application was first seen and opened from the launcher, and fetches the
// dates the date orders need, the newest request alone publishing. Main thread; the services
// work off it and are awaited. Everything it starts holds it weakly and ends its own failures.
class CatalogRefresher {
public:
    // Added and last-opened dates are fetched only for these orders.
    using DateSortCheck = std::function<bool()>;

    // What a refresh works with; each part outlives the refresher, or is absent.
    struct Parts {
        catalog::CatalogService* catalogService = nullptr;
        coordinator::LayoutCoordinator* coordinator = nullptr;
        CatalogView* view = nullptr;
        catalog::AppActivityStore* activityStore = nullptr;
        catalog::AppDateProviding* dateProvider = nullptr;
        // Whether the effective sort order is one of the date orders.
        DateSortCheck isUnderDateSort = nullptr;
    };

    // A refresher that runs its tasks on `mainExecutor`, waits on `scheduler`, dates records by
    // `clock` and logs through `log`. All outlive it.
    CatalogRefresher(base::Executor& mainExecutor, base::Scheduler& scheduler,
                     const base::WallClock& clock, diagnostics::DiagnosticSink log);
    CatalogRefresher(const CatalogRefresher&) = delete;
    CatalogRefresher& operator=(const CatalogRefresher&) = delete;

    // Gives the refresher what it works with; a refresh without a service, a coordinator or a
    // view does nothing.
    void attach(Parts parts) { parts_ = std::move(parts); }
    // From now on folder changes refresh the catalog.
    void setBootstrapped() { isBootstrapped_ = true; }

    // One report of the folder watcher: queues one refresh unless one is already waiting.
    void catalogFilesChanged();
    // Queues a refresh after every earlier one; completes when it has run. Never throws.
    base::Task<void> refreshCatalogOnce(bool applyDuringEdit);
    // Records that the launcher opened `appID` now.
    void recordLaunch(const std::string& appID);
    // Fetches the dates of the current snapshot; only the newest request publishes them.
    base::Task<void> refreshAppDates();
    // An application was launched outside the launcher: under a date order, refreshes the
    // dates once 2 seconds after the last of a burst.
    void appLaunchedElsewhere();
    // The launcher's presentation changed: after a hide, refreshes the dates under a date order.
    void presentationChanged(bool isPresented);
    // Cancels the pending date refresh after launches elsewhere.
    void cancelPendingDateRefresh();

    // The snapshot the catalog service last delivered.
    const std::optional<core::CatalogSnapshot>& currentSnapshot() const { return currentSnapshot_; }
    // The last refresh's failure; none after a success.
    const std::optional<core::LauncherError>& catalogError() const { return catalogError_; }
    // Whether a refresh asked for by a folder change has not started yet.
    bool isRefreshQueued() const { return refreshQueued_; }
    // Whether dates were published once.
    bool appDatesLoaded() const { return appDatesLoaded_; }

    // How long after the last launch elsewhere the dates are refreshed.
    static constexpr double dateRefreshDelay = 2.0;

private:
    using Weak = base::WeakPtr<CatalogRefresher>;

    static base::Task<void> refreshAfter(Weak self,
                                         std::optional<base::TaskHandle<void>> predecessor,
                                         bool applyDuringEdit);
    static base::Task<void> performCatalogRefresh(Weak self, bool applyDuringEdit);
    static base::Task<void> recordFirstSeen(Weak self, core::CatalogSnapshot snapshot);
    static base::Task<void> recordLaunchNow(Weak self, std::string appID);
    static base::Task<void> fetchDates(Weak self);
    static base::Task<void> refreshDatesLater(Weak self);
    static base::Task<void> refreshDatesNow(Weak self);
    void noteRefreshFailure(core::LauncherError error, std::string_view code);
    void log(diagnostics::DiagnosticCategory category, std::string message) const;
    bool isUnderDateSort() const;

    base::Executor& mainExecutor_; // not owned
    base::Scheduler& scheduler_;   // not owned
    const base::WallClock& clock_; // not owned
    diagnostics::DiagnosticSink log_ = nullptr;
    Parts parts_ = {};
    bool isBootstrapped_ = false;
    std::optional<base::TaskHandle<void>> lastRefresh_ = std::nullopt;
    bool refreshQueued_ = false;
    std::optional<core::CatalogSnapshot> currentSnapshot_ = std::nullopt;
    std::optional<core::LauncherError> catalogError_ = std::nullopt;
    std::uint64_t dateRefreshToken_ = 0;
    bool appDatesLoaded_ = false;
    std::optional<base::TaskHandle<void>> dateRefreshAfterLaunch_ = std::nullopt;
    bool wasPresented_ = false; // at the previous presentation report
    // Tasks hold the refresher through this; last, so that handles read null first.
    base::WeakPtrFactory<CatalogRefresher> weakFactory_{this};
};

} // namespace velmora::runtime
