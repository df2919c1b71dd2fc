#pragma once

#include "platform/ui/ModifierFlags.h"

#include <cstdint>
#include <string>

namespace velmora::ui {

// Virtual key codes of the keys the launcher reacts to (the positions on an ANSI keyboard).
namespace keyCode {
inline constexpr std::uint16_t returnKey = 36;
inline constexpr std::uint16_t tab = 48;
inline constexpr std::uint16_t space = 49;
inline constexpr std::uint16_t deleteBackward = 51;
inline constexpr std::uint16_t escape = 53;
inline constexpr std::uint16_t keypadEnter = 76;
inline constexpr std::uint16_t home = 115;
inline constexpr std::uint16_t forwardDelete = 117;
inline constexpr std::uint16_t end = 119;
inline constexpr std::uint16_t leftArrow = 123;
inline constexpr std::uint16_t rightArrow = 124;
inline constexpr std::uint16_t downArrow = 125;
inline constexpr std::uint16_t upArrow = 126;
// A key without a code of its own; it is known by its characters alone.
inline constexpr std::uint16_t unknown = 0xFFFF;
} // namespace keyCode

// A key press or release, or a change of the held modifier keys (flagsChanged: `modifiers`
// holds the new state, the other fields are empty), stamped with the monotonic uptime at which
// it was received.
struct KeyEvent {
    enum class Type { keyDown, keyUp, flagsChanged };

    Type type = Type::keyDown;
    double timestamp = 0;
    std::uint16_t keyCode = keyCode::unknown;
    std::string characters;                  // UTF-8; "\r" for Return, "\x1b" for Escape
    std::string charactersIgnoringModifiers; // as `characters`, ignoring all but Shift
    ModifierFlags modifiers;
    bool isRepeat = false;

    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

} // namespace velmora::ui
