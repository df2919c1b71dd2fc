#pragma once

#include "core/model/PreferencesDocument.h"
#include "shell/UpdateLine.h"

#include <optional>
#include <string>

namespace velmora::shell {

// What the settings and first-run panels and the background menu show: the shell's state at
// one moment, built by the product shell on request. Two snapshots are equal only when every
// field is, the optional message and the update line included, so an unchanged state never
// redraws a panel and a changed one always does.
struct SettingsSnapshot {
    core::PreferencesDocument preferences; // the effective preferences
    bool accessibilityTrusted = false;     // the input permission is granted now
    std::string pinchStatus = {};          // under the pinch switch
    std::string launchpadKeyStatus = {};   // under the launcher-key switch
    std::string hotkeyStatus = {};         // under the custom-shortcut switch
    std::string hotCornerStatus = {};      // under the hot-corner switch
    bool hotCornerConflict = false;        // the chosen corner already has a system action
    bool dockPinned = false;               // the application's icon is in the dock
    std::string version = {};              // the bundle's short version
    std::optional<std::string> statusMessage = std::nullopt; // under the settings form
    bool legacyRestoreAvailable = false; // the earlier launcher's layout can be restored
    UpdateLine update;                   // the update status line

    friend bool operator==(const SettingsSnapshot&, const SettingsSnapshot&) = default;
};

} // namespace velmora::shell
