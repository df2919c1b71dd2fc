#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace velmora::input {

// Which of the system's own exposé states is showing, as far as the probe can tell.
enum class SystemExposeContext { normal, showDesktop, missionControl, appExpose, unknown };

// Every context.
constexpr std::array<SystemExposeContext, 5> allSystemExposeContexts() {
    return {SystemExposeContext::normal, SystemExposeContext::showDesktop,
            SystemExposeContext::missionControl, SystemExposeContext::appExpose,
            SystemExposeContext::unknown};
}
// The context's raw value, as diagnostics print it: its case name.
std::string_view toString(SystemExposeContext context);
// The context whose raw value is `text` (exact), or nothing.
std::optional<SystemExposeContext> systemExposeContextFromString(std::string_view text);

} // namespace velmora::input
