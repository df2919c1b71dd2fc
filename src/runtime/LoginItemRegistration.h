#pragma once

#include "base/Task.h"
#include "coordinator/AppServices.h"
#include "diagnostics/DiagnosticSink.h"
#include "runtime/LoginItemService.h"
#include "runtime/PreferencesUpdate.h"
#include "runtime/ShellServices.h"

namespace velmora::runtime {

// The runtime's registration of the login item at shell start: once per preferences document,
// remembered in the preferences. No instances; main thread.
struct LoginItemRegistration {
    LoginItemRegistration() = delete;

    // What the registration uses of the runtime; pointers are not owned and must outlive it.
    struct Context {
        const coordinator::AppServices* services = nullptr; // none: counts as never registered
        ShellServices* shellServices = nullptr;
        PreferencesUpdate updatePreferences = {};
        diagnostics::DiagnosticSink log = {};
    };

    // Registers the login item unless the preferences say it was, logs "login item registered"
    // or "login item unchanged" with " status=" and the outcome's status in category system,
    // and, when it registered now, awaits the change that remembers it. A failure to register
    // leaves the preferences as they are, so the next start tries again.
    static base::Task<LoginItemService::Outcome> registerIfNeeded(Context context);
};

} // namespace velmora::runtime
