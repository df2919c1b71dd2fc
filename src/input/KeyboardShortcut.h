#pragma once

#include "base/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::input {

// One recorded key combination: a key (the X keysym the keyboard's layout gives it) and the
// modifier keys held with it. The shortcut component keeps it in the user defaults as its
// portable text, the form the settings panel's recorder writes: the modifiers "Ctrl", "Alt",
// "Shift" and "Meta", then the key's name, joined by "+" ("Ctrl+Alt+L", "Meta+F5", "Ctrl++").
struct KeyboardShortcut {
    // Modifier bits.
    static constexpr std::uint32_t shift = 1;
    static constexpr std::uint32_t control = 2;
    static constexpr std::uint32_t alt = 4;
    static constexpr std::uint32_t super = 8; // "Meta"

    std::uint32_t keysym = 0;
    std::uint32_t modifiers = 0;

    // "Ctrl+Alt+L"; empty for a key without a portable name.
    std::string portableText() const;
    // The shortcut written as `text`; nothing for an unknown key or modifier name.
    static std::optional<KeyboardShortcut> fromPortableText(std::string_view text);

    // The stored form: the portable text as a JSON string.
    base::Json json() const { return portableText(); }
    // The shortcut stored as `value`; nothing for anything but a known portable text.
    static std::optional<KeyboardShortcut> fromJson(const base::Json& value);

    friend bool operator==(const KeyboardShortcut&, const KeyboardShortcut&) = default;
};

} // namespace velmora::input
