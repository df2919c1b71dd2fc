#pragma once

#include "input/InputDiagnostics.h"
#include "platform/linux/TouchpadDirectory.h"

namespace velmora::platform_linux {

// What this Linux system tells the input diagnostics: the running executable
// (/proc/self/exe), the distribution and kernel, the machine's product name (DMI), the loaded
// images and the multitouch touchpads in `directory`.
input::InputDiagnostics::Environment
liveInputDiagnosticsEnvironment(input::InputDiagnostics::BundleValues bundle,
                                const TouchpadDirectory& directory = TouchpadDirectory());

} // namespace velmora::platform_linux
