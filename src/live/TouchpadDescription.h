#pragma once

#include <string>
#include <vector>

namespace velmora::live {

// The range an axis of a touchpad reports, both ends included.
struct AxisRange {
    int minimum = 0;
    int maximum = 0;

    friend bool operator==(const AxisRange&, const AxisRange&) = default;
};

// What one multitouch slot holds.
struct TouchpadSlot {
    int trackingID = -1; // -1: no contact in the slot
    int x = 0;
    int y = 0;
    bool palm = false; // the contact is reported as a palm (MT_TOOL_PALM)

    friend bool operator==(const TouchpadSlot&, const TouchpadSlot&) = default;
};

// A multitouch touchpad as its frames are assembled: its identifier in frames, its axes and
// its state when it was opened.
struct TouchpadDescription {
    std::string deviceID = "unknown";
    AxisRange x = {};
    AxisRange y = {};
    std::vector<TouchpadSlot> slots = {}; // one per slot, as the device is now
    int currentSlot = 0;                  // the slot later axis events apply to
    int fingerCount = 0;                  // fingers down by the BTN_TOOL_* keys, 0 to 5

    friend bool operator==(const TouchpadDescription&, const TouchpadDescription&) = default;
};

} // namespace velmora::live
