/*
 * Converts exposé contexts to their diagnostic names and back; parsing compares the text with what
 * the printing switch returns, so the two directions cannot disagree.
 */
#include "input/SystemExposeContext.h"

namespace velmora::input {

std::string_view toString(SystemExposeContext context) {
    switch (context) {
    case SystemExposeContext::normal:
        return "normal";
    case SystemExposeContext::showDesktop:
        return "showDesktop";
    case SystemExposeContext::missionControl:
        return "missionControl";
    case SystemExposeContext::appExpose:
        return "appExpose";
    case SystemExposeContext::unknown:
        return "unknown";
    }
    // Reached only by a value outside the enumerators; the empty view keeps the function defined.
    return {};
}

std::optional<SystemExposeContext> systemExposeContextFromString(std::string_view text) {
    for (const SystemExposeContext context : allSystemExposeContexts()) {
        if (toString(context) == text) {
            return context;
        }
    }
    return std::nullopt;
}

} // namespace velmora::input
