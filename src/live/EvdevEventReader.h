#pragma once

#include "input/RawGestureEvent.h"
#include "live/EvdevDevice.h"
#include "live/EvdevFrameAssembler.h"

#include <memory>
#include <vector>

namespace velmora::live {

// Reads one touchpad into gesture frames: drives the device through normal and sync mode
// (a SYN_DROPPED is followed by reading the whole resynchronisation) and hands the events to
// a frame assembler. One thread at a time.
class EvdevEventReader {
public:
    // A reader of `device` (not null), assembling from its state now.
    explicit EvdevEventReader(std::unique_ptr<EvdevDevice> device);

    EvdevEventReader(const EvdevEventReader&) = delete;
    EvdevEventReader& operator=(const EvdevEventReader&) = delete;

    // Reads every event waiting and appends the frames they complete to `frames`. Answers
    // false once the device is gone; its touching contacts then end in a cancelled frame at
    // `now`.
    bool drain(std::vector<input::RawGestureEvent>& frames, double now);

    const EvdevDevice& device() const { return *device_; }

private:
    std::unique_ptr<EvdevDevice> device_;
    EvdevFrameAssembler assembler_;
    bool syncing_ = false;
};

} // namespace velmora::live
