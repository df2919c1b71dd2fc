#pragma once

#include "core/model/ScreenCorner.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::input {

// Tells whether the system's own Dock already uses a screen corner, so that the settings can
// warn about the clash.
struct SystemHotCornerReader {
    SystemHotCornerReader() = delete;

    // Reads one integer setting of the Dock by key; nothing when it is missing or no integer.
    using Read = std::function<std::optional<std::int64_t>(const std::string& key)>;

    // The Dock's key of `corner`'s action ("wvous-tl-corner", ...) or of its modifier keys.
    static std::string cornerKey(core::ScreenCorner corner);
    static std::string modifierKey(core::ScreenCorner corner);
    // Whether the Dock has an action in `corner` that needs no modifier key.
    static bool isOccupied(core::ScreenCorner corner, const Read& read);
    // The reader of this platform's Dock settings: this desktop has no Dock corners, so
    // nothing is ever found.
    static std::optional<std::int64_t> readNothing(const std::string& key);
};

} // namespace velmora::input
