#include "input/KeyboardShortcut.h"

#include <array>
#include <limits>
#include <string_view>
#include <utility>

namespace velmora::input {
namespace {

constexpr std::array<std::pair<std::uint32_t, std::string_view>, 4> kModifierNames = {{
    {KeyboardShortcut::shift, "shift"},
    {KeyboardShortcut::control, "control"},
    {KeyboardShortcut::alt, "alt"},
    {KeyboardShortcut::super, "super"},
}};

} // namespace

base::Json KeyboardShortcut::json() const {
    base::Json names = base::Json::array();
    for (const auto& [bit, name] : kModifierNames) {
        if ((modifiers & bit) != 0) {
            names.push_back(name);
        }
    }
    return base::Json{{"keysym", keysym}, {"modifiers", std::move(names)}};
}

std::optional<KeyboardShortcut> KeyboardShortcut::fromJson(const base::Json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    const auto keysym = value.find("keysym");
    const auto modifiers = value.find("modifiers");
    if (keysym == value.end() || !keysym->is_number_unsigned() || modifiers == value.end() ||
        !modifiers->is_array()) {
        return std::nullopt;
    }
    const std::uint64_t code = keysym->get<std::uint64_t>();
    if (code == 0 || code > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    KeyboardShortcut shortcut;
    shortcut.keysym = static_cast<std::uint32_t>(code);
    for (const base::Json& name : *modifiers) {
        if (!name.is_string()) {
            return std::nullopt;
        }
        bool known = false;
        for (const auto& [bit, text] : kModifierNames) {
            if (name.get<std::string>() == text) {
                shortcut.modifiers |= bit;
                known = true;
            }
        }
        if (!known) {
            return std::nullopt;
        }
    }
    return shortcut;
}

} // namespace velmora::input
