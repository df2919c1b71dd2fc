#pragma once

#include "base/Task.h"
#include "base/WeakPtr.h"
#include "core/model/LauncherError.h"
#include "diagnostics/DiagnosticCategory.h"
#include "features/launching/LaunchFailureNoticePanel.h"
#include "input/TouchActivity.h"
#include "presentation/display/DisplayCoordinator.h"
#include "runtime/CatalogRefresher.h"
#include "runtime/CatalogView.h"
#include "runtime/DiagnosticRouter.h"
#include "runtime/InputWiring.h"
#include "runtime/LaunchMode.h"
#include "runtime/LegacyLayoutRestore.h"
#include "runtime/LoginItemService.h"
#include "runtime/PreferencesChanges.h"
#include "runtime/RuntimeGroups.h"
#include "runtime/RuntimePlatform.h"
#include "runtime/ShellServices.h"
#include "runtime/UpdateWiring.h"
#include "storage/StoreMigration.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace velmora::runtime {

// The composition root of a run: it owns every long-lived service and controller, builds them
// in a fixed order in bootstrap(), routes the events between them and stops them in order in
// shutdown(). Its parts are a few groups declared in build order, so that they are destroyed in
// reverse. Main thread; the stores, the catalog and the log work on executors of their own and
// are awaited. Every callback it installs holds it weakly.
class AppRuntime final : private CatalogView {
public:
    // A runtime over `platform`, whose window server, executors, clocks and file system must be
    // given; built up to its display coordinator and the launch-failure notice.
    explicit AppRuntime(RuntimePlatform platform);
    // Lets the actors finish what they were given before the parts they work on go.
    ~AppRuntime() override;

    AppRuntime(const AppRuntime&) = delete;
    AppRuntime& operator=(const AppRuntime&) = delete;

    // Builds the run for `mode` and runs the first catalog refresh. Throws LauncherError when
    // the mode is refused or the documents cannot be loaded; nothing the run keeps is undone.
    // A second call after success does nothing. Start it on the main executor.
    base::Task<void> bootstrap(LaunchMode mode);
    // Once bootstrapped, shows the launcher when hidden and hides it when shown.
    void rearmInputAndToggle();
    // The one door to the diagnostics log: queues a line; returns at once, never fails.
    void logDiagnostic(diagnostics::DiagnosticCategory category, std::string message);
    // Stops every source of events in order and writes out the log. Called once, as the
    // application terminates; nothing restarts afterwards.
    void shutdown();

    // The name of the signal that ended the run, if one did; set by the delegate.
    std::optional<std::string> terminationSignalName = std::nullopt;
    // The note the end of the run is recorded with: why it ended, and whether input was running.
    std::string shutdownNote() const;

    // One report of the application folders' watcher.
    void catalogFilesChanged();
    // Queues a catalog refresh after every earlier one; completes when it has run.
    base::Task<void> refreshCatalogOnce(bool applyDuringEdit);
    // The launcher opened `appID`.
    void recordLaunch(const std::string& appID);
    // Moves the bundle at `url` to the Trash with administrator rights, holding the launcher
    // up while the system's password dialog is in front; answers where it went. Throws the
    // route's LauncherError (adminAuthorizationCancelled when the user cancelled).
    base::Task<std::filesystem::path> moveToTrashAsAdministrator(std::filesystem::path url);

    // --- Input, the entry triggers, the preferences and the status texts (their own files).
    // Queues a change of the preferences: validated, saved, made effective and re-applied.
    base::Task<void> updatePreferences(PreferencesChanges::Change change);
    // Pushes the display preferences to the coordinator and the grid.
    void applyDisplayPreferences();
    // The preferences' changer: its status message and its onPreferencesChanged.
    PreferencesChanges& preferences() { return *preferences_; }
    const PreferencesChanges& preferences() const { return *preferences_; }
    // The launcher's status line, the gesture status and the exported summary.
    std::optional<std::string> statusText() const;
    std::optional<std::string> inputStatusText() const;
    std::string diagnosticsSummary() const;
    // Writes one input diagnostic line and record.
    void recordDiagnostics(const std::string& event, const std::optional<std::string>& note);
    InputWiring& input() { return *input_; }
    const InputWiring& input() const { return *input_; }
    input::TouchActivity& touchActivity() { return touchActivity_; }
    const base::WallClock& wallClock() const { return *platform_.wallClock; }
    // --- end of input and preferences.

    // --- The product shell's operations (their own file).
    // Probes the earlier launcher's layout for `trigger` ("settings"); none when no probe can
    // run (no snapshot yet, or a read-only layout).
    base::Task<std::optional<legacy::LegacyLayoutProbe>> probeLegacyLayout(std::string trigger);
    // The probe of the first open, while the restore prompt was never shown; otherwise none.
    base::Task<std::optional<legacy::LegacyLayoutProbe>> probeLegacyLayoutOnFirstOpen();
    // Replaces the layout by `layout` after a backup of the current one; throws LauncherError
    // with the layout unchanged when it cannot.
    base::Task<void> restoreLegacyLayout(legacy::LegacyLayout layout);
    // Registers the login item through `shellServices` unless the preferences say it was, and
    // remembers a registration; never throws.
    base::Task<LoginItemService::Outcome> registerLoginItemIfNeeded(ShellServices* shellServices);
    // What the run is composed over.
    const RuntimePlatform& platform() const { return platform_; }
    // --- end of the product shell's operations.

    // What was built; empty before bootstrap reaches it.
    bool isBootstrapped() const { return bootstrapped_; }
    bool isShutDown() const { return isShutDown_; }
    presentation::DisplayCoordinator& display() { return display_; }
    const std::optional<std::filesystem::path>& storeDirectory() const { return storeDirectory_; }
    const std::optional<storage::StoreMigration::Result>& storeMigrationResult() const {
        return storeMigrationResult_;
    }
    bool isFirstOpen() const { return isFirstOpen_; }
    coordinator::AppServices* services() const { return documents_.services.get(); }
    coordinator::LayoutCoordinator* coordinator() const { return documents_.coordinator.get(); }
    diagnostics::DiagnosticsLog* diagnosticsLog() const { return diagnostics_.diagnosticsLog(); }
    const CatalogRefresher& catalogRefresh() const { return catalogRefresh_; }
    presentation::LauncherViewController* viewController() const {
        return launcher_.viewController.get();
    }
    presentation::LauncherWindowController* windowController() const {
        return window_.controller.get();
    }
    launching::ApplicationLauncher* launcher() const { return launcher_.launcher.get(); }
    recycling::WorkspaceApplicationRecycler* recycler() const { return launcher_.recycler.get(); }
    presentation::IconCache* iconCache() const { return launcher_.iconCache.get(); }
    const launching::LaunchFailureNoticePanel& launchFailureNotice() const {
        return *launchFailureNotice_;
    }
    // The user defaults of the program's own domain; null without a defaults folder.
    storage::UserDefaults* standardDefaults() const { return documents_.standardDefaults.get(); }
    // The update service; null before bootstrap builds it.
    update::UpdateService* updates() const { return updates_.service(); }

private:
    // The bootstrap's stages, in order.
    void resolveStoreDirectory();
    void openDiagnosticsLog();
    base::Task<void> loadDocuments();
    void makeCatalog();
    void makeLauncher();
    void makeRecycler();
    void makeDeletionConfirmer();
    void makeApplicationLauncher();
    void makeWindow();
    void attachPreferences();
    void wireLauncherEvents();
    void startUpdates(presentation::DisplayCoordinator& display,
                      const coordinator::LayoutCoordinator* coordinator,
                      const presentation::LauncherViewController* viewController);
    void startWatchingApplications();
    void startIconPrewarm();
    static base::Task<void> prewarmIcons(base::WeakPtr<AppRuntime> self);
    void makeLegacyReader();
    LegacyLayoutRestore::Context legacyRestoreContext();
    // updatePreferences() while the runtime lives; nothing after.
    PreferencesUpdate weakPreferencesUpdate();
    static base::Task<void> updatePreferencesIfAlive(base::WeakPtr<AppRuntime> self,
                                                     PreferencesChange change);

    // CatalogView, toward the launcher's grid.
    void updateCatalog(core::CatalogSnapshot snapshot, bool immediately) override;
    void noteFailure(const core::LauncherError& error) override;
    void updateAppDates(core::AppDatesByID dates) override;

    bool isUnderDateSort() const;
    void stopWorkers();

    // Given at construction.
    RuntimePlatform platform_;
    presentation::DisplayCoordinator display_;
    DiagnosticRouter diagnostics_;
    CatalogRefresher catalogRefresh_;
    // The one notice of an application that failed to open.
    std::unique_ptr<launching::LaunchFailureNoticePanel> launchFailureNotice_;
    // The fingers on the trackpad, which the grid reads to tell a click from a gesture.
    input::TouchActivity touchActivity_;

    // Built by bootstrap, in this order.
    RuntimeWorkers workers_ = {};
    RuntimeDocuments documents_ = {};
    RuntimeCatalog catalog_ = {};
    RuntimeLauncher launcher_ = {};
    RuntimeWindow window_ = {};
    base::TaskHandle<void> iconPrewarm_ = {};
    UpdateWiring updates_;

    // Made with the runtime, and destroyed before every part they act on: the input chain with
    // the entry triggers, and the one way the preferences change.
    std::unique_ptr<InputWiring> input_;
    std::unique_ptr<PreferencesChanges> preferences_;
    // Whether the shutdown stopped a running gesture provider.
    bool samplingEndRecorded_ = false;

    // The run's state.
    std::optional<std::filesystem::path> storeDirectory_ = std::nullopt;
    std::optional<storage::StoreMigration::Result> storeMigrationResult_ = std::nullopt;
    bool isFirstOpen_ = false;
    bool bootstrapped_ = false;
    bool isShutDown_ = false;
    // Callbacks and tasks hold the runtime through this; last, so that they read null first.
    base::WeakPtrFactory<AppRuntime> weakFactory_{this};
};

} // namespace velmora::runtime
