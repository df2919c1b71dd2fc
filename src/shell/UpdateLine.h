#pragma once

#include "update/UpdateActivity.h"

#include <optional>
#include <string>

namespace velmora::shell {

// The update status line of the settings panel: a sentence (or none), what accompanies it, and
// whether a manual check may start. Compared field by field.
struct UpdateLine {
    // What is shown with the sentence.
    enum class Indicator {
        none,
        spinner, // a small indeterminate spinner before the sentence
        bar,     // an indeterminate progress bar under the sentence
    };

    std::optional<std::string> text = std::nullopt; // none: no status line
    Indicator indicator = Indicator::none;
    bool canCheck = true; // "Check for Updates" is enabled

    // The line for the update service's `activity`; `launcherShown` is true while the launcher
    // is on screen, which decides when a ready update says it installs.
    static UpdateLine make(const update::UpdateActivity& activity, bool launcherShown);

    friend bool operator==(const UpdateLine&, const UpdateLine&) = default;
};

} // namespace velmora::shell
