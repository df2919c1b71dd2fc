#pragma once

#include <cstdint>

namespace velmora::input {

// One key-down as the takeover reads it.
struct KeyFields {
    // Bits of `flags`.
    static constexpr std::uint64_t alphaShiftFlag = 0x10000; // Caps Lock
    static constexpr std::uint64_t shiftFlag = 0x20000;
    static constexpr std::uint64_t controlFlag = 0x40000;
    static constexpr std::uint64_t optionFlag = 0x80000;
    static constexpr std::uint64_t commandFlag = 0x100000;
    static constexpr std::uint64_t secondaryFunctionFlag = 0x800000; // the fn key

    std::int64_t keyCode = 0;  // the keyboard's key code
    std::uint64_t flags = 0;   // the modifier flags held with it
    bool isAutorepeat = false; // the key is held and the keyboard repeats it

    friend bool operator==(const KeyFields&, const KeyFields&) = default;
};

} // namespace velmora::input
