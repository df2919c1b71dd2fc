#pragma once

#include "live/EvdevEvent.h"
#include "live/TouchpadDescription.h"

namespace velmora::live {

// One opened touchpad, read the way libevdev reads it: in normal mode event by event, and
// after a SYN_DROPPED in sync mode, which hands out the changes that bring the state up to
// date until it has none left. The seam between the device and the frame assembly; the live
// form is LibevdevDevice. Used by one thread at a time.
class EvdevDevice {
public:
    enum class Status {
        event,       // `event` holds the next event (in sync mode: the next change)
        dropped,     // `event` holds a SYN_DROPPED: read in sync mode until `nothingMore`
        nothingMore, // no event now (in sync mode: the resynchronisation is complete)
        gone,        // the device was removed or can no longer be read
    };

    virtual ~EvdevDevice() = default;

    // Reads the next event in normal mode or, with `syncMode`, the next change of a
    // resynchronisation.
    virtual Status next(bool syncMode, EvdevEvent& event) = 0;
    // The descriptor that polls readable when events wait; -1 when there is none.
    virtual int pollDescriptor() const = 0;
    // The device's identifier, axes and state now.
    virtual TouchpadDescription describe() const = 0;
};

} // namespace velmora::live
