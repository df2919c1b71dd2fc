#pragma once

#include "input/KeyFields.h"

#include <array>
#include <cstdint>

namespace velmora::input {

// Recognises the keyboard's launcher key among key-downs.
struct LaunchpadKeyMatcher {
    LaunchpadKeyMatcher() = delete;

    // The key codes of the launcher key.
    static constexpr std::array<std::int64_t, 1> launchpadIconKeyCodes = {131};
    // The flags of the second form: key code 0 with fn and Shift.
    static constexpr std::uint64_t functionShiftMask =
        KeyFields::secondaryFunctionFlag | KeyFields::shiftFlag;
    // Modifiers that leave the key to the system: Control, Option and Command.
    static constexpr std::uint64_t passingModifierMask =
        KeyFields::controlFlag | KeyFields::optionFlag | KeyFields::commandFlag;

    // Whether `key` is the launcher key in either of its forms (modifiers aside).
    static bool matches(const KeyFields& key);
};

} // namespace velmora::input
