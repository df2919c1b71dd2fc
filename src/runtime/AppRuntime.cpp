/*
 * Builds the run in stages, routes events between its parts and takes it down again. bootstrap()
 * drives the stages: the store directory decides where the log and the documents live, the loaded
 * documents feed the catalog and the launcher, and file watching starts once those are wired.
 * Catalog results come back through the CatalogView overrides, which hand them to the view
 * controller. bootstrapped_ and isShutDown_ gate late or early calls, and the coroutines test a
 * weak handle after a suspension before they touch a member again.
 */
#include "runtime/AppRuntime.h"

#include "catalog/CatalogChangeWatching.h"
#include "diagnostics/DiagnosticsLog.h"
#include "input/InputDiagnostics.h"
#include "runtime/LoginItemReset.h"
#include "runtime/StoreDirectory.h"
#include "storage/FileUserDefaults.h"

#include "base/SerialExecutor.h"

#include <utility>

namespace velmora::runtime {

using diagnostics::DiagnosticCategory;

namespace {

// Lines still queued at shutdown get this long to reach the file.
constexpr std::chrono::milliseconds logDrainBound{1000};

// Made by the default worker factory: a thread of its own.
std::unique_ptr<base::Executor> makeSerialWorker() {
    return std::make_unique<base::SerialExecutor>();
}

} // namespace

// The argument is moved into platform_, the first member, so the later initializers must read
// platform_ and not the emptied parameter. InputWiring receives *this while the members declared
// after input_ are not yet constructed.
AppRuntime::AppRuntime(RuntimePlatform platform)
    : platform_(std::move(platform)),
      display_(platform_.reduceMotion, /*animatesOrdinaryTransitions=*/true),
      diagnostics_(*platform_.mainExecutor),
      catalogRefresh_(*platform_.mainExecutor, *platform_.mainScheduler, *platform_.wallClock,
                      diagnostics_.sink()),
      launchFailureNotice_(
          std::make_unique<launching::LaunchFailureNoticePanel>(*platform_.windowServer)),
      input_(std::make_unique<InputWiring>(*this, platform_)),
      preferences_(std::make_unique<PreferencesChanges>(*platform_.mainExecutor,
                                                        diagnostics_.sink())) {
    // The stages call makeWorker without testing it, so an absent factory is replaced here once.
    if (!platform_.makeWorker) {
        platform_.makeWorker = makeSerialWorker;
    }
}

// Runs before any member is destroyed. Left to declaration order, workers_ would go after
// documents_ and catalog_, and queued work could reach a store that no longer exists.
AppRuntime::~AppRuntime() {
    stopWorkers();
}

base::Task<void> AppRuntime::bootstrap(LaunchMode mode) {
    // The flag is set only after the last building stage, so a call that threw, or one in testHost
    // mode, does not count as done.
    if (bootstrapped_) {
        co_return;
    }
    switch (mode.kind()) {
    case LaunchMode::Kind::uiTestFixture:
        throw core::LauncherError::inputUnavailable("fixture mode is unavailable in this build");
    case LaunchMode::Kind::testHost:
        co_return;
    case LaunchMode::Kind::normal:
        break;
    }
    // Taken before the first suspension and kept in the coroutine's frame, so it can still be read
    // when the runtime is destroyed during an await.
    const base::WeakPtr<AppRuntime> self = weakFactory_.weak();
    resolveStoreDirectory();
    openDiagnosticsLog();
    co_await loadDocuments();
    if (!self) {
        co_return;
    }
    makeCatalog();
    makeLauncher();
    // Needs the view controller from makeLauncher(), and must come before the display preferences
    // are applied through the same changer.
    attachPreferences();
    applyDisplayPreferences();
    input_->wireInput();
    makeWindow();
    wireLauncherEvents();
    startUpdates(display_, documents_.coordinator.get(), launcher_.viewController.get());
    // Set before the first refresh is awaited, so rearmInputAndToggle() already works while that
    // refresh runs.
    bootstrapped_ = true;
    catalogRefresh_.setBootstrapped();
    startWatchingApplications();
    co_await refreshCatalogOnce(false);
    if (!self) {
        co_return;
    }
    startIconPrewarm();
}

void AppRuntime::resolveStoreDirectory() {
    workers_.layoutStore = platform_.makeWorker();
    workers_.preferencesStore = platform_.makeWorker();
    workers_.activityStore = platform_.makeWorker();
    workers_.catalog = platform_.makeWorker();
    workers_.background = platform_.makeWorker();
    workers_.backdrop = platform_.makeWorker();
    workers_.privileged = platform_.makeWorker();
    // The order of the tests matters: the identifier is dereferenced only once it is known to
    // exist. If one test fails, standardDefaults stays null and the store is resolved with a null
    // pointer.
    if (platform_.userDefaultsFolder && platform_.bundle.bundleIdentifier &&
        storage::FileUserDefaults::isPlainDomainName(*platform_.bundle.bundleIdentifier)) {
        documents_.standardDefaults = std::make_unique<storage::FileUserDefaults>(
            *platform_.fileSystem, *platform_.userDefaultsFolder,
            *platform_.bundle.bundleIdentifier);
    }
    StoreDirectory::Resolution resolution = StoreDirectory::resolveProductStore(
        platform_.bundle, platform_.applicationSupport, *platform_.fileSystem,
        documents_.standardDefaults.get());
    // The log lives inside this directory and is not open yet, so the migration result is kept for
    // openDiagnosticsLog() to report.
    storeDirectory_ = std::move(resolution.directory);
    storeMigrationResult_ = std::move(resolution.migration);
}

// Needs storeDirectory_ to be set. The log gets a SerialExecutor made here, not one from
// makeWorker, so a substituted factory does not affect it.
void AppRuntime::openDiagnosticsLog() {
    diagnostics_.open(std::make_unique<diagnostics::DiagnosticsLog>(
        *storeDirectory_ / StoreDirectory::logsFolderName, *platform_.wallClock, platform_.timeZone,
        *platform_.fileSystem, platform_.temporaryRoot, std::make_unique<base::SerialExecutor>()));
    const input::InputDiagnostics facts(platform_.inputDiagnostics);
    logDiagnostic(DiagnosticCategory::system, "launch " + facts.versionSummary());
    if (storeMigrationResult_) {
        if (std::optional<std::string> line = storeMigrationResult_->logLine()) {
            logDiagnostic(DiagnosticCategory::system, std::move(*line));
        }
    }
}

base::Task<void> AppRuntime::loadDocuments() {
    const base::WeakPtr<AppRuntime> self = weakFactory_.weak();
    const std::filesystem::path directory = *storeDirectory_;
    documents_.layoutStore = std::make_unique<storage::LayoutStore>(
        directory, *platform_.fileSystem, *workers_.layoutStore,
        diagnostics_.storeHandler(DiagnosticCategory::error));
    documents_.preferencesStore = std::make_unique<storage::PreferencesStore>(
        directory, *platform_.fileSystem, *workers_.preferencesStore,
        diagnostics_.storeHandler(DiagnosticCategory::error));
    // Both stores must outlive this await, so they are already held in documents_. If it throws,
    // services and coordinator stay null.
    coordinator::AppServices::Bootstrapped loaded = co_await coordinator::AppServices::bootstrap(
        *documents_.layoutStore, *documents_.preferencesStore, *platform_.mainExecutor);
    if (!self) {
        co_return;
    }
    documents_.services = std::move(loaded.services);
    documents_.coordinator = std::move(loaded.coordinator);
    documents_.coordinator->onDiagnostic = [self](const std::string& line) {
        if (self) {
            self->logDiagnostic(DiagnosticCategory::layout, line);
        }
    };
    if (storeMigrationResult_) {
        co_await resetLoginItemFlagAfterMigration(directory, documents_.services.get(),
                                                  documents_.preferencesStore.get(),
                                                  *platform_.fileSystem, diagnostics_.sink());
        if (!self) {
            co_return;
        }
    }
    // Decided once, before the first catalog refresh. Revision 0 with no apps and no folders is a
    // first open; revision 3 with everything removed is not, nor is revision 0 with one folder.
    const core::LayoutDocument& committed = documents_.coordinator->committed();
    isFirstOpen_ =
        committed.revision == 0 && committed.allAppIDs().empty() && committed.folders.empty();
}

// Built in dependency order: the service refers to the distribution, and the date provider to the
// activity store. The refresher is then attached to plain pointers whose owners are this runtime's
// groups.
void AppRuntime::makeCatalog() {
    catalog_.distribution = std::make_unique<catalog::AppDistributionService>(
        *workers_.background, *platform_.fileSystem);
    catalog_.service = std::make_unique<catalog::CatalogService>(
        *workers_.catalog, catalog::CatalogService::productionRoots(platform_.homeDirectory),
        *catalog_.distribution, *platform_.fileSystem, *platform_.wallClock,
        platform_.preferredLanguages);
    catalog_.activityStore = std::make_unique<catalog::AppActivityStore>(
        *workers_.activityStore, *storeDirectory_, *platform_.fileSystem,
        diagnostics_.storeHandler(DiagnosticCategory::error));
    catalog_.dateProvider = std::make_unique<catalog::SystemAppDateProvider>(
        *catalog_.activityStore, *workers_.background);
    catalogRefresh_.attach(CatalogRefresher::Parts{
        .catalogService = catalog_.service.get(),
        .coordinator = documents_.coordinator.get(),
        .view = this,
        .activityStore = catalog_.activityStore.get(),
        .dateProvider = catalog_.dateProvider.get(),
        .isUnderDateSort = [self = weakFactory_.weak()] { return self && self->isUnderDateSort(); },
    });
}

// The update service: built over the bundle's entries, installing only while the launcher is
// hidden and idle.
void AppRuntime::startUpdates(presentation::DisplayCoordinator& display,
                              const coordinator::LayoutCoordinator* coordinator,
                              const presentation::LauncherViewController* viewController) {
    std::function<bool()> viewInteractionInProgress = nullptr;
    // Without a view controller the function stays empty. The captured pointer relies on launcher_
    // being declared before updates_, so the update wiring is destroyed first.
    if (viewController != nullptr) {
        viewInteractionInProgress = [viewController] {
            return viewController->hasInteractionInProgress();
        };
    }
    updates_.start(
        UpdateWiring::Parts{
            .mainExecutor = platform_.mainExecutor,
            .mainScheduler = platform_.mainScheduler,
            .wallClock = platform_.wallClock,
            .bundle = platform_.bundle,
            .platform = platform_.updates,
            .temporaryRoot = platform_.temporaryRoot,
            .networkExecutor = platform_.makeWorker(),
            .standardDefaults = documents_.standardDefaults.get(),
            .log = diagnostics_.sink(),
        },
        display, coordinator, std::move(viewInteractionInProgress));
}

void AppRuntime::startWatchingApplications() {
    if (platform_.catalogWatcher == nullptr) {
        return;
    }
    // Copied to a local so that the callback captures the executor itself and need not touch the
    // runtime on the watcher's thread.
    base::Executor* const mainExecutor = platform_.mainExecutor;
    // Reports arrive on the watcher's thread; the weak handle is read on the main thread only.
    platform_.catalogWatcher->start(
        catalog::CatalogService::productionRoots(platform_.homeDirectory),
        [mainExecutor, self = weakFactory_.weak()] {
            mainExecutor->post([self] {
                if (self) {
                    self->catalogFilesChanged();
                }
            });
        });
}

void AppRuntime::rearmInputAndToggle() {
    if (!bootstrapped_ || isShutDown_) {
        return;
    }
    input_->rearm();
    display_.toggle();
}

void AppRuntime::logDiagnostic(DiagnosticCategory category, std::string message) {
    diagnostics_.logDiagnostic(category, std::move(message));
}

void AppRuntime::shutdown() {
    // The flag is raised before the first step, so a repeated or nested call returns at once and
    // watcher reports already posted are dropped by catalogFilesChanged().
    if (std::exchange(isShutDown_, true)) {
        return;
    }
    updates_.shutdown();
    if (platform_.catalogWatcher != nullptr) {
        platform_.catalogWatcher->stop();
    }
    input_->stopEntriesAndTakeover();
    // The controller is null when the run ends before makeWindow() was reached.
    if (window_.controller) {
        window_.controller->shutdown();
    }
    // Must be stored before shutdownNote() is called below, which reads it.
    samplingEndRecorded_ = input_->stopProvider();
    catalogRefresh_.cancelPendingDateRefresh();
    iconPrewarm_.cancel();
    // Recorded before the log closes, so that this last line can still be written within the drain
    // bound.
    input_->recordDiagnostics("providerStop", shutdownNote());
    diagnostics_.close(logDrainBound);
}

// With the signal name "SIGTERM" and a provider that was stopped, the note is "signal SIGTERM;
// samplingEnd recorded". Before shutdown() has stopped the provider, the second half reads as
// unknown.
std::string AppRuntime::shutdownNote() const {
    const std::string reason =
        terminationSignalName ? "signal " + *terminationSignalName : "application terminating";
    return reason + (samplingEndRecorded_ ? "; samplingEnd recorded"
                                          : "; samplingEnd=unknown (input was not running)");
}

void AppRuntime::catalogFilesChanged() {
    if (!isShutDown_) {
        catalogRefresh_.catalogFilesChanged();
    }
}

base::Task<void> AppRuntime::refreshCatalogOnce(bool applyDuringEdit) {
    return catalogRefresh_.refreshCatalogOnce(applyDuringEdit);
}

void AppRuntime::recordLaunch(const std::string& appID) {
    catalogRefresh_.recordLaunch(appID);
}

// A snapshot that arrives before makeLauncher() has built the view controller is dropped, not kept
// for later. The two overrides below do the same.
void AppRuntime::updateCatalog(core::CatalogSnapshot snapshot, bool immediately) {
    if (launcher_.viewController) {
        launcher_.viewController->updateCatalog(std::move(snapshot), immediately);
    }
}

void AppRuntime::noteFailure(const core::LauncherError& error) {
    if (launcher_.viewController) {
        launcher_.viewController->noteFailure(error);
    }
}

void AppRuntime::updateAppDates(core::AppDatesByID dates) {
    if (launcher_.viewController) {
        launcher_.viewController->updateAppDates(std::move(dates));
    }
}

// True for two sort modes, dateAdded and lastOpened; false while no services are loaded. The
// refresher asks through a weak handle, so it also gets false once the runtime is gone.
bool AppRuntime::isUnderDateSort() const {
    if (!documents_.services) {
        return false;
    }
    const core::SortMode sort = documents_.services->effectivePreferences().sortMode;
    return sort == core::SortMode::dateAdded || sort == core::SortMode::lastOpened;
}

void AppRuntime::stopWorkers() {
    // Each actor's executor runs what it still holds before it goes, while the actor lives.
    workers_ = {};
}

} // namespace velmora::runtime
