#pragma once

#include "base/Json.h"

#include <cstdint>
#include <optional>

namespace velmora::input {

// One recorded key combination: a key (an X keysym, as the keyboard's layout names it) and the
// modifier keys held with it. Its JSON form is what the shortcut component keeps in the user
// defaults: {"keysym": 32, "modifiers": ["control", "alt"]}.
struct KeyboardShortcut {
    // Modifier bits.
    static constexpr std::uint32_t shift = 1;
    static constexpr std::uint32_t control = 2;
    static constexpr std::uint32_t alt = 4;
    static constexpr std::uint32_t super = 8;

    std::uint32_t keysym = 0;
    std::uint32_t modifiers = 0;

    // The stored form.
    base::Json json() const;
    // The shortcut stored as `value`; nothing for any other value (an unknown modifier name,
    // a keysym of 0 or beyond 32 bits among them).
    static std::optional<KeyboardShortcut> fromJson(const base::Json& value);

    friend bool operator==(const KeyboardShortcut&, const KeyboardShortcut&) = default;
};

} // namespace velmora::input
