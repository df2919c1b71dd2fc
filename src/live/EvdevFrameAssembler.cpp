#include "live/EvdevFrameAssembler.h"

#include <linux/input.h>

#include <algorithm>
#include <limits>

namespace velmora::live {
namespace {

// The number of fingers a BTN_TOOL_* key stands for; 0 for other keys.
int fingersOfToolKey(std::uint16_t code) {
    switch (code) {
    case BTN_TOOL_FINGER:
        return 1;
    case BTN_TOOL_DOUBLETAP:
        return 2;
    case BTN_TOOL_TRIPLETAP:
        return 3;
    case BTN_TOOL_QUADTAP:
        return 4;
    case BTN_TOOL_QUINTTAP:
        return 5;
    default:
        return 0;
    }
}

double normalised(int value, const AxisRange& range) {
    const double span = static_cast<double>(range.maximum) - range.minimum;
    if (span <= 0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return (value - range.minimum) / span;
}

} // namespace

EvdevFrameAssembler::EvdevFrameAssembler(TouchpadDescription description)
    : description_(std::move(description)) {
    for (const TouchpadSlot& state : description_.slots) {
        slots_.push_back(Slot{state});
    }
    currentSlot_ = description_.currentSlot;
    for (int count = 1; count <= 5; ++count) {
        toolKeys_[count - 1] = description_.fingerCount == count;
    }
}

std::optional<input::RawGestureEvent> EvdevFrameAssembler::feed(const EvdevEvent& event) {
    switch (event.type) {
    case EV_SYN:
        // A SYN_DROPPED itself changes nothing: the resynchronisation that follows does.
        return event.code == SYN_REPORT ? completeFrame(event.time) : std::nullopt;
    case EV_KEY:
        if (const int fingers = fingersOfToolKey(event.code); fingers > 0) {
            toolKeys_[fingers - 1] = event.value != 0;
        }
        return std::nullopt;
    case EV_ABS:
        break;
    default:
        return std::nullopt;
    }
    if (event.code == ABS_MT_SLOT) {
        currentSlot_ = event.value;
        return std::nullopt;
    }
    if (currentSlot_ < 0 || currentSlot_ >= static_cast<int>(slots_.size())) {
        return std::nullopt; // a slot the device did not announce
    }
    Slot& slot = slots_[static_cast<std::size_t>(currentSlot_)];
    switch (event.code) {
    case ABS_MT_TRACKING_ID:
        setTrackingID(slot, event.value);
        break;
    case ABS_MT_POSITION_X:
        slot.moved = slot.moved || slot.state.x != event.value;
        slot.state.x = event.value;
        break;
    case ABS_MT_POSITION_Y:
        slot.moved = slot.moved || slot.state.y != event.value;
        slot.state.y = event.value;
        break;
    case ABS_MT_TOOL_TYPE:
        slot.state.palm = event.value == MT_TOOL_PALM;
        break;
    default:
        break;
    }
    return std::nullopt;
}

void EvdevFrameAssembler::setTrackingID(Slot& slot, int trackingID) {
    if (trackingID == slot.state.trackingID) {
        return;
    }
    if (slot.state.trackingID >= 0 && !slot.began) {
        // A contact reported before ends here; one that arrived in this very frame was never
        // seen and simply goes.
        slot.ending = touchOf(slot.state, input::TouchPhase::ended);
    }
    slot.state.trackingID = trackingID;
    slot.began = trackingID >= 0;
    slot.moved = false;
    if (trackingID >= 0) {
        slot.state.palm = false; // a new contact starts as a finger until the tool type says
    }
}

input::RawGestureTouch EvdevFrameAssembler::touchOf(const TouchpadSlot& state,
                                                    input::TouchPhase phase) const {
    input::RawGestureTouch touch;
    touch.id = state.trackingID;
    touch.x = normalised(state.x, description_.x);
    touch.y = 1.0 - normalised(state.y, description_.y);
    touch.resting = state.palm;
    touch.phase = phase;
    touch.deviceID = description_.deviceID;
    return touch;
}

int EvdevFrameAssembler::fingerCount() const {
    for (int count = 5; count >= 1; --count) {
        if (toolKeys_[count - 1]) {
            return count;
        }
    }
    return 0;
}

std::optional<input::RawGestureEvent> EvdevFrameAssembler::completeFrame(double time) {
    input::RawGestureEvent frame;
    frame.timestamp = time;
    int touching = 0;
    for (Slot& slot : slots_) {
        if (slot.ending) {
            frame.touches.push_back(std::move(*slot.ending));
            slot.ending.reset();
        }
        if (slot.state.trackingID >= 0) {
            const input::TouchPhase phase = slot.began   ? input::TouchPhase::began
                                            : slot.moved ? input::TouchPhase::moved
                                                         : input::TouchPhase::stationary;
            frame.touches.push_back(touchOf(slot.state, phase));
            ++touching;
        }
        slot.began = false;
        slot.moved = false;
    }
    // More fingers down than slots carry: the rest have no position.
    const int fingers = fingerCount();
    const bool hasUnpositioned = fingers > touching;
    if (hasUnpositioned) {
        frame.unpositionedTouchCount = fingers;
    } else if (lastFrameHadUnpositioned_) {
        // Tell once that the unpositioned contacts are gone, with what is still touching.
        frame.unpositionedTouchCount = touching;
    }
    lastFrameHadUnpositioned_ = hasUnpositioned;
    if (frame.touches.empty() && !frame.unpositionedTouchCount.has_value()) {
        return std::nullopt;
    }
    return frame;
}

std::optional<input::RawGestureEvent> EvdevFrameAssembler::cancelAll(double time) {
    input::RawGestureEvent frame;
    frame.timestamp = time;
    for (Slot& slot : slots_) {
        if (slot.state.trackingID >= 0 && !slot.began) {
            frame.touches.push_back(touchOf(slot.state, input::TouchPhase::cancelled));
        }
        slot = Slot{};
    }
    toolKeys_ = {};
    lastFrameHadUnpositioned_ = false;
    if (frame.touches.empty()) {
        return std::nullopt;
    }
    return frame;
}

} // namespace velmora::live
