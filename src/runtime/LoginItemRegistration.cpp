/*
 * Registers the login item through LoginItemService, logs the outcome, and records a fresh
 * registration in the preferences, where a later call reads it back as alreadyRegistered.
 */
#include "runtime/LoginItemRegistration.h"

#include "base/SystemError.h"

#include <cerrno>

namespace velmora::runtime {

base::Task<LoginItemService::Outcome> LoginItemRegistration::registerIfNeeded(Context context) {
    // Missing services count as not yet registered.
    const bool alreadyRegistered =
        context.services != nullptr && context.services->effectivePreferences().loginItemRegistered;
    ShellServices* shell = context.shellServices;
    // A missing shell reads as notFound, and an attempt to register without one throws ENOSYS.
    const LoginItemService::Outcome outcome = LoginItemService::registerIfNeeded(
        alreadyRegistered,
        [shell] { return shell != nullptr ? shell->loginItemStatus() : LoginItemStatus::notFound; },
        [shell] {
            if (shell == nullptr) {
                throw base::SystemError::fromErrno(ENOSYS);
            }
            shell->registerLoginItem();
        });
    if (context.log) {
        context.log(diagnostics::DiagnosticCategory::system,
                    std::string("login item ") +
                        (outcome.registeredNow ? "registered" : "unchanged") +
                        " status=" + outcome.status);
    }
    // Skipped when nothing was registered now, so an unchanged outcome writes no preferences.
    if (outcome.registeredNow && context.updatePreferences) {
        co_await context.updatePreferences(
            [](core::PreferencesDocument& preferences) { preferences.loginItemRegistered = true; });
    }
    co_return outcome;
}

} // namespace velmora::runtime
