#pragma once

#include "core/model/LauncherError.h"
#include "shell/PreferencesChange.h"

#include <string>

namespace velmora::shell {

// What the restore offer asks of the product shell. Main thread.
class LegacyRestoreHost {
public:
    virtual ~LegacyRestoreHost() = default;

    // Queues `change` for the runtime to validate, save and apply.
    virtual void changePreferences(PreferencesChange change) = 0;
    // Whether the first-run panel is open now.
    virtual bool isOnboardingOpen() const = 0;
    // Makes `message` the shell's last message and refreshes the open panels.
    virtual void showMessage(std::string message) = 0;
    // Shows `error` in the launcher too.
    virtual void noteFailure(const core::LauncherError& error) = 0;
    // Refreshes the open panels (the settings panel's restore button follows the offer).
    virtual void refresh() = 0;
    // Records `line` in the diagnostics log's legacy category.
    virtual void logLegacy(std::string line) = 0;
};

} // namespace velmora::shell
