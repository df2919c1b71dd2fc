// The route to the Trash for a bundle the user cannot move alone: the system's password
// dialog comes up, so the launcher is held up through it and brought back afterwards.
#include "runtime/AppRuntime.h"

#include <exception>
#include <utility>

namespace velmora::runtime {

using diagnostics::DiagnosticCategory;

base::Task<std::filesystem::path>
AppRuntime::moveToTrashAsAdministrator(std::filesystem::path url) {
    const base::WeakPtr<AppRuntime> self = weakFactory_.weak();
    presentation::SystemDialogHold::Ending ending;
    ending.grace = 1.0;
    ending.onStillInactive = [self] {
        if (self) {
            self->logDiagnostic(DiagnosticCategory::system,
                                "delete: still inactive after the system dialog; launcher kept");
        }
    };
    // Declared first, so that on every way out it ends last, after the outcome is logged.
    presentation::SystemDialogHold hold;
    if (window_.controller) {
        hold = window_.controller->beginSystemDialogHold(std::move(ending));
    }
    logDiagnostic(DiagnosticCategory::system, "delete: system password dialog requested");
    if (!launcher_.administratorTrash || !launcher_.trash) {
        logDiagnostic(DiagnosticCategory::system, "delete: administrator route failed");
        throw core::LauncherError::recycleFailed("no administrator route is available");
    }
    std::exception_ptr failure;
    std::filesystem::path moved;
    try {
        moved = co_await launcher_.administratorTrash->move(
            std::move(url), live::AdministratorTrash::Route::privileged,
            launcher_.trash->filesDirectory());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        if (failure) {
            std::rethrow_exception(failure);
        }
        co_return moved;
    }
    if (!failure) {
        logDiagnostic(DiagnosticCategory::system, "delete: moved by the administrator route");
        co_return moved;
    }
    bool cancelled = false;
    try {
        std::rethrow_exception(failure);
    } catch (const core::LauncherError& error) {
        cancelled = error.kind() == core::LauncherError::Kind::adminAuthorizationCancelled;
    } catch (...) {
    }
    logDiagnostic(DiagnosticCategory::system, std::string("delete: administrator route ") +
                                                  (cancelled ? "cancelled" : "failed"));
    std::rethrow_exception(failure);
}

} // namespace velmora::runtime
