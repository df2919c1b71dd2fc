#pragma once

#include "core/model/PreferencesDocument.h"

#include <string>

namespace velmora::runtime {

// The four lines the settings panel shows under the entry switches (pinch, launcher key, custom
// shortcut, hot corner): each the first of off, paused by a conflicting launcher, not ready for
// a reason, ready, or not ready. Localised. A value.
struct EntryStatusTexts {
    // What the lines are chosen by.
    struct Facts {
        core::EntrySwitches entries = {};
        bool conflict = false; // a conflicting launcher runs
        std::string conflictingLauncherName = {};
        bool trusted = false;            // input may be taken over
        std::string permissionPane = {}; // where that is granted
        bool takeoverTapInstalled = false;
        bool inputRunning = false;     // the gesture input supervisor runs
        bool shortcutRecorded = false; // for the launcher's toggle
        bool hotkeyEnabled = false;    // the shortcut entry is on
        bool cornerChosen = false;
        bool cornerWatched = false; // the hot-corner entry has a detector
    };

    std::string pinch = {};
    std::string launchpadKey = {};
    std::string hotkey = {};
    std::string hotCorner = {};

    static EntryStatusTexts make(const Facts& facts);
};

} // namespace velmora::runtime
