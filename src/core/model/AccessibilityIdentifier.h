#pragma once

#include <string>
#include <string_view>

namespace velmora::core {

// The accessibility identifier of one of the launcher's elements: the product's prefix and
// `name` ("grid" gives "palisor.grid"). UI tests find elements by these texts.
std::string accessibilityIdentifier(std::string_view name);

} // namespace velmora::core
