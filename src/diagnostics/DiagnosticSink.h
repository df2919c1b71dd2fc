#pragma once

#include "diagnostics/DiagnosticCategory.h"

#include <functional>
#include <string>

namespace velmora::diagnostics {

// Where a component hands its diagnostics lines: the runtime's one door to the log.
using DiagnosticSink = std::function<void(DiagnosticCategory category, std::string message)>;

} // namespace velmora::diagnostics
