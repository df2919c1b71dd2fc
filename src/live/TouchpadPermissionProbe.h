#pragma once

#include "input/PermissionProbe.h"
#include "live/TouchpadDirectory.h"

#include <string>

namespace velmora::live {

// The permission to observe the trackpad on Linux: read access to the touchpads' device nodes,
// which most systems give the group that owns them (usually "input"). With no touchpad
// present, read access to any input device stands for it, so that a touchpad plugged in later
// can be read; with no input device at all nothing is refused. Linux has no prompt for it.
class TouchpadPermissionProbe final : public input::PermissionProbe {
public:
    explicit TouchpadPermissionProbe(TouchpadDirectory directory = TouchpadDirectory());

    // Whether a touchpad (or, without one, an input device) can be read now.
    bool isGranted() const override;
    // There is no prompt: answers isGranted().
    bool request() override { return isGranted(); }
    // Names the group that owns the touchpad's node, when it can be told.
    std::string requirement() const override;

private:
    TouchpadDirectory directory_;
};

} // namespace velmora::live
