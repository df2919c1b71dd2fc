#pragma once

#include <cstdint>

namespace velmora::input {

// One event of the system's own pinch, as the takeover reads it.
struct DockGestureFields {
    // Phase bits of `phaseRaw`.
    static constexpr std::uint64_t beganBit = 1;
    static constexpr std::uint64_t endedBit = 8;
    static constexpr std::uint64_t cancelledBit = 16;

    double progress = 0;                // the system's pinch progress, without its sign
    std::int64_t signBit = 0;           // only the lowest bit counts: 1 positive, 0 negative
    std::uint64_t phaseRaw = 0;         // began 1, ended 8, cancelled 16
    std::uint64_t momentumPhaseRaw = 0; // tells the pinch family from the system's swipes
    double timestamp = 0;               // seconds on the system-uptime clock

    friend bool operator==(const DockGestureFields&, const DockGestureFields&) = default;
};

} // namespace velmora::input
