#pragma once

#include <cstdint>

namespace velmora::live {

// One kernel input event, its time in seconds on the system-uptime clock.
struct EvdevEvent {
    double time = 0;
    std::uint16_t type = 0; // EV_SYN, EV_KEY, EV_ABS, ...
    std::uint16_t code = 0;
    std::int32_t value = 0;

    friend bool operator==(const EvdevEvent&, const EvdevEvent&) = default;
};

} // namespace velmora::live
