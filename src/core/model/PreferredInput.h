#pragma once

#include <optional>
#include <string_view>

namespace velmora::core {

// Which source of trackpad gestures to prefer.
enum class PreferredInput { automatic, systemEvents, multitouch };

// The stored text of an input preference: its case name.
std::string_view toString(PreferredInput input);
// The input preference stored as `text` (exact, case-sensitive), or nothing.
std::optional<PreferredInput> preferredInputFromString(std::string_view text);

} // namespace velmora::core
