#pragma once

#include "input/SystemExposeContextProbing.h"

namespace velmora::input {

// The probe where the desktop has no exposé states of its own: always `normal`.
class NullSystemExposeContextProbe final : public SystemExposeContextProbing {
public:
    // `normal`, at once.
    SystemExposeContext classify(double deadline) override;
};

} // namespace velmora::input
