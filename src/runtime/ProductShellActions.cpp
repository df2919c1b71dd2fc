/*
 * Runs the shell's outward operations on the main thread and hands the lasting work to static
 * coroutines started on the main executor. Those coroutines get copies of the operations they need
 * instead of `this`, so one still waiting doesn't depend on the object being alive. Only the
 * export comes back to the object, through a weak pointer it tests after its last await. Restart
 * and quit meet in terminateAfterLogging(), which puts the log line ahead of the termination.
 */
#include "runtime/ProductShellActions.h"

#include "base/Localized.h"
#include "base/TemporaryDirectory.h"
#include "runtime/ErrorDescription.h"

#include <cerrno>
#include <exception>
#include <utility>

namespace velmora::runtime {
namespace {

using diagnostics::DiagnosticCategory;

const char* flag(bool value) {
    return value ? "true" : "false";
}

} // namespace

ProductShellActions::ProductShellActions(Environment environment, base::Executor& mainExecutor)
    : environment_(std::move(environment)), mainExecutor_(mainExecutor) {}

void ProductShellActions::changePreferences(PreferencesChange change) {
    if (environment_.updatePreferences) {
        base::startTask(mainExecutor_, changing(environment_.updatePreferences, std::move(change)));
    }
}

bool ProductShellActions::checkForUpdates() {
    // The answer tells only whether a check was started: one that fails later has already been
    // answered with true.
    if (!environment_.checkForUpdatesNow) {
        return false;
    }
    base::startTask(mainExecutor_, checking(environment_.checkForUpdatesNow));
    return true;
}

void ProductShellActions::restartProduct() {
    try {
        // A missing service is thrown as an error so that it takes the same way out as a refused
        // relaunch: a message, and no termination.
        if (environment_.services == nullptr) {
            throw base::SystemError::fromErrno(ENOSYS);
        }
        // Must come before the termination is queued, since a failure here still has to leave the
        // product running.
        environment_.services->relaunch();
    } catch (...) {
        // The next snapshot shows it; the product keeps running.
        setMessage(base::localized("Could not restart: ") +
                   userFacingErrorDescription(std::current_exception()));
        return;
    }
    terminateAfterLogging("restart requested");
}

void ProductShellActions::quit() {
    terminateAfterLogging("quit requested");
}

void ProductShellActions::terminateAfterLogging(std::string message) {
    // The log is looked up now and passed on as a plain pointer, so it has to live until the
    // coroutine has flushed it.
    diagnostics::DiagnosticsLog* log =
        environment_.diagnosticsLog ? environment_.diagnosticsLog() : nullptr;
    base::startTask(mainExecutor_,
                    terminating(log, std::move(message), environment_.terminateApplication));
}

bool ProductShellActions::requestAccessibility() {
    if (environment_.promptForPermission) {
        environment_.promptForPermission();
    }
    const bool opened =
        environment_.openPermissionSettings && environment_.openPermissionSettings();
    // Read after the prompt and the settings call, so the line shows the state they left. Settings
    // that open while the permission is still missing log "opened=true (trusted=false)", and the
    // method returns true.
    const bool trusted = environment_.isPermissionGranted && environment_.isPermissionGranted();
    log(DiagnosticCategory::permission, std::string("accessibility settings opened=") +
                                            flag(opened) + " (trusted=" + flag(trusted) + ")");
    return opened;
}

void ProductShellActions::addToDock() {
    // Holds the failure's text, and is empty on success. Without services the log line ends in "no
    // shell services" and the message carries the same words.
    const std::optional<std::string> failure =
        environment_.services != nullptr ? environment_.services->addToDock()
                                         : std::optional<std::string>("no shell services");
    log(DiagnosticCategory::entry, "add to Dock via finderCommand: " + failure.value_or("ok"));
    // Success passes on an empty message, which replaces an earlier one such as a failed
    // attempt's.
    setMessage(failure ? std::optional(base::localized("Could not add to the Dock: ") + *failure)
                       : std::nullopt);
    refresh();
}

void ProductShellActions::exportDiagnostics() {
    diagnostics::DiagnosticsLog* log =
        environment_.diagnosticsLog ? environment_.diagnosticsLog() : nullptr;
    if (log == nullptr) {
        return;
    }
    // Taken before anything is queued, so the summary describes the run at the moment of the
    // request, not after the waits.
    std::string summary =
        environment_.diagnosticsSummary ? environment_.diagnosticsSummary() : std::string();
    base::startTask(mainExecutor_,
                    exporting(weakFactory_.weak(), log, std::move(summary), exportDestination(),
                              environment_.pendingDiagnosticWrites));
}

base::Task<void> ProductShellActions::terminating(diagnostics::DiagnosticsLog* log,
                                                  std::string message,
                                                  std::function<void()> terminate) {
    // Only the logging is inside the try: if recording or flushing throws, control still reaches
    // terminate(). Awaiting the flush first matters, because a termination could otherwise
    // overtake the line.
    if (log != nullptr) {
        try {
            log->record(DiagnosticCategory::system, std::move(message));
            co_await log->flush();
        } catch (...) {
            // Quitting matters more than the line.
        }
    }
    if (terminate) {
        terminate();
    }
}

base::Task<void> ProductShellActions::checking(std::function<base::Task<void>()> checkNow) {
    try {
        co_await checkNow();
    } catch (...) {
        // The service reports its outcome through its activity.
    }
}

base::Task<void> ProductShellActions::changing(PreferencesUpdate update, PreferencesChange change) {
    try {
        co_await update(std::move(change));
    } catch (...) {
        // The runtime reports its own failures; nothing may reach the event loop.
    }
}

// `self` may expire during the awaits; the archive is still written then, but nothing is revealed
// or reported. `log` is used without such a test and must outlive the export.
base::Task<void> ProductShellActions::exporting(base::WeakPtr<ProductShellActions> self,
                                                diagnostics::DiagnosticsLog* log,
                                                std::string summary, ExportDestination destination,
                                                std::function<base::Task<void>()> pendingWrites) {
    std::filesystem::path archive;
    std::exception_ptr failure;
    try {
        // Waiting here lets lines handed over just before the request get into the archive. A
        // throw from the wait counts as a failed export, as does one from making the folder.
        if (pendingWrites) {
            co_await pendingWrites();
        }
        // A folder of our own in the shared temporary root, kept for the user to pick up.
        const std::filesystem::path folder =
            destination.downloadFolder
                ? *destination.downloadFolder
                : base::TemporaryDirectory(destination.temporaryRoot, "velmora-export-").release();
        archive = co_await log->exportArchive(folder, std::move(summary));
    } catch (...) {
        // Kept for later so that success and failure both pass the test of `self` before touching
        // the shell.
        failure = std::current_exception();
    }
    // Nothing suspends after this point, so one test covers the rest.
    if (!self) {
        co_return;
    }
    if (failure) {
        self->setMessage(base::localized("Could not export the diagnostic log: ") +
                         userFacingErrorDescription(failure));
        self->refresh();
        co_return;
    }
    if (self->environment_.revealInFileManager) {
        self->environment_.revealInFileManager(archive);
    }
    self->setMessage(savedMessage(destination.downloadFolder.has_value(), archive));
    self->refresh();
}

std::string ProductShellActions::savedMessage(bool inDownloadFolder,
                                              const std::filesystem::path& archive) {
    // The file name is enough where the message already names the folder. A temporary folder's
    // name is made up at export time, so there the whole path is given.
    if (inDownloadFolder) {
        return base::localized("Diagnostic log saved to Downloads: ") + archive.filename().string();
    }
    return base::localized("Diagnostic log saved to the temporary folder: ") + archive.string();
}

// A missing operation and a user without a download folder give the same empty value, which makes
// exporting() create the temporary folder. It is created there and not here so that a failure is
// reported like others.
ProductShellActions::ExportDestination ProductShellActions::exportDestination() const {
    return {environment_.downloadFolder ? environment_.downloadFolder() : std::nullopt,
            environment_.temporaryRoot};
}

// An empty `message` is passed on too, as addToDock() relies on that to drop the old one.
void ProductShellActions::setMessage(std::optional<std::string> message) const {
    if (environment_.setLastMessage) {
        environment_.setLastMessage(std::move(message));
    }
}

void ProductShellActions::refresh() const {
    if (environment_.refresh) {
        environment_.refresh();
    }
}

void ProductShellActions::log(DiagnosticCategory category, std::string line) const {
    if (environment_.logDiagnostic) {
        environment_.logDiagnostic(category, std::move(line));
    }
}

} // namespace velmora::runtime
