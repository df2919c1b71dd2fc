#pragma once

#include "input/InputDiagnostics.h"
#include "live/TouchpadDirectory.h"

namespace velmora::live {

// What this Linux system tells the input diagnostics: the running executable
// (/proc/self/exe), the distribution and kernel, the machine's product name (DMI), the loaded
// images and the multitouch touchpads in `directory`.
input::InputDiagnostics::Environment
liveInputDiagnosticsEnvironment(input::InputDiagnostics::BundleValues bundle,
                                const TouchpadDirectory& directory = TouchpadDirectory());

} // namespace velmora::live
