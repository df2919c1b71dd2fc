#pragma once

#include "shell/PreferencesChange.h"
#include "shell/SettingsSnapshot.h"

namespace velmora::shell {

// What the panels and menus read of the product shell and ask of it. The product shell
// implements it; panels, menus and their actions hold it weakly (base::WeakPtr) and do nothing
// once it is gone. Main thread.
class SettingsHost {
public:
    virtual ~SettingsHost() = default;

    // The state at this moment; cheap enough to build once a second.
    virtual SettingsSnapshot settingsSnapshot() const = 0;
    // Opens the settings panel or brings it forward.
    virtual void showSettings() = 0;
    // Queues `change` for the runtime to validate, save and apply; returns at once. The panels
    // see the result in a later snapshot, a refused change only as its status message.
    virtual void changePreferences(PreferencesChange change) = 0;
    // Starts a manual update check and opens the settings panel at the update row.
    virtual void checkForUpdates() = 0;
    // Starts the application again once this process has ended, then quits.
    virtual void restartProduct() = 0;
    // Records "quit requested" in the diagnostics log, then ends the application.
    virtual void quit() = 0;
    // Asks for the input permission where the system can offer it; answers whether the
    // system's own settings were opened for it (the first-run panel then waits for the user).
    virtual bool requestAccessibility() = 0;
    // Adds the application's icon to the dock.
    virtual void addToDock() = 0;
    // Writes the diagnostics archive and reports where.
    virtual void exportDiagnostics() = 0;
    // Asks the user, then restores the earlier launcher's layout.
    virtual void restoreLegacyLayout() = 0;
};

} // namespace velmora::shell
