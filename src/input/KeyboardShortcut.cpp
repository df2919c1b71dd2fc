#include "input/KeyboardShortcut.h"

#include <array>
#include <utility>

namespace velmora::input {
namespace {

// In the order the portable text writes them.
constexpr std::array<std::pair<std::uint32_t, std::string_view>, 4> kModifierNames = {{
    {KeyboardShortcut::control, "Ctrl"},
    {KeyboardShortcut::alt, "Alt"},
    {KeyboardShortcut::shift, "Shift"},
    {KeyboardShortcut::super, "Meta"},
}};

constexpr std::uint32_t kFirstFunctionKey = 0xffbe; // F1
constexpr int kFunctionKeys = 35;

// The keys with a name of more than one character.
constexpr std::array<std::pair<std::string_view, std::uint32_t>, 23> kNamedKeys = {{
    {"Space", 0x0020},     {"Esc", 0xff1b},        {"Tab", 0xff09},       {"Backspace", 0xff08},
    {"Return", 0xff0d},    {"Enter", 0xff8d},      {"Ins", 0xff63},       {"Del", 0xffff},
    {"Pause", 0xff13},     {"Print", 0xff61},      {"SysReq", 0xff15},    {"Home", 0xff50},
    {"End", 0xff57},       {"Left", 0xff51},       {"Up", 0xff52},        {"Right", 0xff53},
    {"Down", 0xff54},      {"PgUp", 0xff55},       {"PgDown", 0xff56},    {"CapsLock", 0xffe5},
    {"NumLock", 0xff7f},   {"ScrollLock", 0xff14}, {"Menu", 0xff67},
}};

std::optional<std::uint32_t> keysymOf(std::string_view name) {
    if (name.size() == 1) {
        const auto c = static_cast<unsigned char>(name[0]);
        if (c >= 'A' && c <= 'Z') {
            return c - 'A' + 'a'; // the key, not the shifted letter
        }
        if (c > 0x20 && c < 0x7f) {
            return c; // digits and punctuation are their own keysyms
        }
        return std::nullopt;
    }
    for (const auto& [text, keysym] : kNamedKeys) {
        if (text == name) {
            return keysym;
        }
    }
    if (name.size() >= 2 && name[0] == 'F') {
        int number = 0;
        for (const char digit : name.substr(1)) {
            if (digit < '0' || digit > '9' || number > kFunctionKeys) {
                return std::nullopt;
            }
            number = number * 10 + (digit - '0');
        }
        if (number >= 1 && number <= kFunctionKeys && name[1] != '0') {
            return kFirstFunctionKey + static_cast<std::uint32_t>(number - 1);
        }
    }
    return std::nullopt;
}

std::string nameOf(std::uint32_t keysym) {
    if (keysym >= 'a' && keysym <= 'z') {
        return std::string(1, static_cast<char>(keysym - 'a' + 'A'));
    }
    if (keysym > 0x20 && keysym < 0x7f && !(keysym >= 'A' && keysym <= 'Z')) {
        return std::string(1, static_cast<char>(keysym));
    }
    for (const auto& [text, code] : kNamedKeys) {
        if (code == keysym) {
            return std::string(text);
        }
    }
    if (keysym >= kFirstFunctionKey && keysym < kFirstFunctionKey + kFunctionKeys) {
        return "F" + std::to_string(keysym - kFirstFunctionKey + 1);
    }
    return {};
}

} // namespace

std::string KeyboardShortcut::portableText() const {
    const std::string key = nameOf(keysym);
    if (key.empty()) {
        return {};
    }
    std::string text;
    for (const auto& [bit, name] : kModifierNames) {
        if ((modifiers & bit) != 0) {
            text.append(name).append("+");
        }
    }
    return text + key;
}

std::optional<KeyboardShortcut> KeyboardShortcut::fromPortableText(std::string_view text) {
    KeyboardShortcut shortcut;
    // Modifiers come first, each followed by "+"; what is left is the key ("+" itself too).
    for (bool consumed = true; consumed;) {
        consumed = false;
        for (const auto& [bit, name] : kModifierNames) {
            if (text.size() > name.size() + 1 && text.substr(0, name.size()) == name &&
                text[name.size()] == '+') {
                shortcut.modifiers |= bit;
                text.remove_prefix(name.size() + 1);
                consumed = true;
            }
        }
    }
    const std::optional<std::uint32_t> keysym = keysymOf(text);
    if (!keysym) {
        return std::nullopt;
    }
    shortcut.keysym = *keysym;
    return shortcut;
}

std::optional<KeyboardShortcut> KeyboardShortcut::fromJson(const base::Json& value) {
    if (!value.is_string()) {
        return std::nullopt;
    }
    return fromPortableText(value.get<std::string>());
}

} // namespace velmora::input
