#pragma once

#include <string>
#include <string_view>

namespace velmora::base {

// The user-visible text for `english`, which is both the lookup key and the default. Velmora
// ships no translations yet, so every text is shown as written.
std::string localized(std::string_view english);

} // namespace velmora::base
