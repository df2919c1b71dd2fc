#pragma once

#include "base/Executor.h"
#include "base/Task.h"
#include "base/WeakPtr.h"
#include "diagnostics/DiagnosticSink.h"
#include "diagnostics/DiagnosticsLog.h"
#include "runtime/PreferencesUpdate.h"
#include "runtime/ShellServices.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace velmora::runtime {

// The product shell's actions that reach outside the shell: a preferences change, the manual
// update check, restart, quit, the input permission request, the dock icon and the export of
// the diagnostics. The shell's settings-host operations call them; each reports its outcome
// through the shell's last message. No platform here: the environment brings it. Main thread.
class ProductShellActions {
public:
    // What the actions use. Operations may be empty where said; pointers are not owned.
    struct Environment {
        // Of the runtime.
        ShellServices* services = nullptr; // none: the dock icon and the restart fail
        // The diagnostics log at the moment of asking; null when there is none.
        std::function<diagnostics::DiagnosticsLog*()> diagnosticsLog = {};
        // The runtime's one door to the log.
        diagnostics::DiagnosticSink logDiagnostic = {};
        // The diagnostics summary of the run now.
        std::function<std::string()> diagnosticsSummary = {};
        // Completes once every line handed to logDiagnostic so far has reached the log; empty
        // when they reach it at once.
        std::function<base::Task<void>()> pendingDiagnosticWrites = {};
        // Runs the update service's manual check; empty without an update service.
        std::function<base::Task<void>()> checkForUpdatesNow = {};
        // The runtime's validate-save-apply path for preferences.
        PreferencesUpdate updatePreferences = {};

        // Of the platform.
        // The user's download folder when there is one.
        std::function<std::optional<std::filesystem::path>()> downloadFolder = {};
        // Where an export goes without a download folder: a private folder made inside it.
        std::filesystem::path temporaryRoot = "/tmp";
        // Shows `file` in the file manager (or at least its folder).
        std::function<void(const std::filesystem::path& file)> revealInFileManager = {};
        // Asks the application to terminate in order.
        std::function<void()> terminateApplication = {};
        // Lets the system ask the user for the input permission; empty where it cannot.
        std::function<void()> promptForPermission = {};
        // Opens the system's settings for that permission; answers whether they opened.
        std::function<bool()> openPermissionSettings = {};
        // Whether the permission is granted now.
        std::function<bool()> isPermissionGranted = {};

        // Of the shell.
        // Sets the shell's last message (nothing clears it).
        std::function<void(std::optional<std::string> message)> setLastMessage = {};
        // The shell's refresh of its panels and menus.
        std::function<void()> refresh = {};
    };

    // Actions over `environment` that queue their work on `mainExecutor`, which must outlive
    // them.
    ProductShellActions(Environment environment, base::Executor& mainExecutor);
    ProductShellActions(const ProductShellActions&) = delete;
    ProductShellActions& operator=(const ProductShellActions&) = delete;

    // Queues the runtime's update of the preferences by `change`; returns at once. The runtime
    // reports the outcome (the shell hears of a saved change through its refresh).
    void changePreferences(PreferencesChange change);
    // Queues the update service's manual check; answers false, queuing nothing, when there is
    // no update service (the shell then shows the check as unavailable).
    bool checkForUpdates();
    // Asks for a relaunch after the shutdown and quits with "restart requested"; when the
    // relaunch is refused, sets "Could not restart: " and keeps running.
    void restartProduct();
    // Quits with "quit requested".
    void quit();
    // Records `message` in category system straight on the diagnostics log and, once it is
    // written (or without a log), asks the application to terminate. Returns at once.
    void terminateAfterLogging(std::string message);
    // Lets the system prompt for the input permission, opens its settings and logs
    // "accessibility settings opened=... (trusted=...)"; answers whether the settings opened.
    bool requestAccessibility();
    // Puts the application's icon where docks take it from, logs the outcome, sets the message
    // ("Could not add to the Dock: " on failure, none on success) and refreshes.
    void addToDock();
    // Without a diagnostics log does nothing. Otherwise takes the summary now and queues the
    // export into the download folder (else a new private folder in the temporary root), after
    // every line logged so far; then reveals the archive and sets a message naming the folder
    // used, or the failure, and refreshes.
    void exportDiagnostics();

private:
    // Where an export goes: the download folder, or a private folder made at export time.
    struct ExportDestination {
        std::optional<std::filesystem::path> downloadFolder = std::nullopt;
        std::filesystem::path temporaryRoot = {};
    };

    static base::Task<void> terminating(diagnostics::DiagnosticsLog* log, std::string message,
                                        std::function<void()> terminate);
    static base::Task<void> checking(std::function<base::Task<void>()> checkNow);
    static base::Task<void> changing(PreferencesUpdate update, PreferencesChange change);
    static base::Task<void> exporting(base::WeakPtr<ProductShellActions> self,
                                      diagnostics::DiagnosticsLog* log, std::string summary,
                                      ExportDestination destination,
                                      std::function<base::Task<void>()> pendingWrites);
    // The message of a finished export of `archive`, into the download folder or not.
    static std::string savedMessage(bool inDownloadFolder, const std::filesystem::path& archive);
    ExportDestination exportDestination() const;
    void setMessage(std::optional<std::string> message) const;
    void refresh() const;
    void log(diagnostics::DiagnosticCategory category, std::string line) const;

    Environment environment_ = {};
    base::Executor& mainExecutor_; // not owned
    base::WeakPtrFactory<ProductShellActions> weakFactory_{this};
};

} // namespace velmora::runtime
