#pragma once

#include <string_view>

namespace velmora::diagnostics {

// What a diagnostics line is about; written into the line by its case name.
enum class DiagnosticCategory { system, permission, input, entry, update, layout, legacy, error };

// The case name ("system", "error").
std::string_view categoryName(DiagnosticCategory category);

} // namespace velmora::diagnostics
