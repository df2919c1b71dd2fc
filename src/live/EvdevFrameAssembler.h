#pragma once

#include "input/RawGestureEvent.h"
#include "live/EvdevEvent.h"
#include "live/TouchpadDescription.h"

#include <array>
#include <optional>
#include <vector>

namespace velmora::live {

// Turns one touchpad's kernel events into gesture frames: it keeps the multitouch slots
// (tracking ids, positions, palms) and the finger count of the BTN_TOOL_* keys, and answers a
// frame at each SYN_REPORT that has contacts. Positions are normalised by the axis ranges to
// 0...1 with y growing upwards. Contacts that the device counts but has no slot for (a pad
// with fewer slots than fingers) make the frame's unpositioned count. The events after a
// SYN_DROPPED are expected to be the resynchronisation libevdev makes: the changes that bring
// the slots up to date, ending in SYN_REPORT. One thread at a time.
class EvdevFrameAssembler {
public:
    // An assembler starting from the device's state in `description`.
    explicit EvdevFrameAssembler(TouchpadDescription description);

    // Takes one event; answers the frame a SYN_REPORT completes, if it has anything to say.
    std::optional<input::RawGestureEvent> feed(const EvdevEvent& event);
    // The device is gone: answers a frame at `time` in which every contact is cancelled
    // (none when nothing was touching), and forgets them.
    std::optional<input::RawGestureEvent> cancelAll(double time);

    const TouchpadDescription& description() const { return description_; }

private:
    struct Slot {
        TouchpadSlot state = {};
        bool began = false; // the contact arrived in this frame
        bool moved = false; // its position changed in this frame
        std::optional<input::RawGestureTouch> ending = std::nullopt; // ended in this frame
    };

    void setTrackingID(Slot& slot, int trackingID);
    input::RawGestureTouch touchOf(const TouchpadSlot& state, input::TouchPhase phase) const;
    std::optional<input::RawGestureEvent> completeFrame(double time);
    int fingerCount() const;

    TouchpadDescription description_;
    std::vector<Slot> slots_ = {};
    int currentSlot_ = 0;
    std::array<bool, 5> toolKeys_ = {}; // BTN_TOOL_FINGER ... BTN_TOOL_QUINTTAP, by count
    bool lastFrameHadUnpositioned_ = false;
};

} // namespace velmora::live
