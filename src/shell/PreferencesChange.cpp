/*
 * Builds an edit that owns its copy of the corner; a chosen corner leaves the entry switch alone.
 */
#include "shell/PreferencesChange.h"

namespace velmora::shell {

PreferencesChange choosingHotCorner(std::optional<core::ScreenCorner> corner) {
    return [corner](core::PreferencesDocument& document) {
        document.hotCorner = corner;
        if (!corner) {
            document.entries.hotCorner = false;
        }
    };
}

} // namespace velmora::shell
