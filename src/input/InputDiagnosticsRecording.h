#pragma once

#include "input/InputDiagnosticsEntry.h"

namespace velmora::input {

// Where input diagnostics records go.
class InputDiagnosticsRecording {
public:
    virtual ~InputDiagnosticsRecording() = default;

    // Takes one record; never fails.
    virtual void record(const InputDiagnosticsEntry& entry) = 0;
};

} // namespace velmora::input
