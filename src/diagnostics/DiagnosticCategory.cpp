/*
 * Gives each diagnostics category the text that stands in brackets in a log line.
 */
#include "diagnostics/DiagnosticCategory.h"

namespace velmora::diagnostics {

std::string_view categoryName(DiagnosticCategory category) {
    switch (category) {
    case DiagnosticCategory::system:
        return "system";
    case DiagnosticCategory::permission:
        return "permission";
    case DiagnosticCategory::input:
        return "input";
    case DiagnosticCategory::entry:
        return "entry";
    case DiagnosticCategory::update:
        return "update";
    case DiagnosticCategory::layout:
        return "layout";
    case DiagnosticCategory::legacy:
        return "legacy";
    case DiagnosticCategory::error:
        return "error";
    }
    // A value outside the listed cases is filed under "system", so the brackets in a line are
    // never left empty.
    return "system";
}

} // namespace velmora::diagnostics
