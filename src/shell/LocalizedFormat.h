#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace velmora::shell {

// The localized text of the format `english`, with `values` put in place of its placeholders
// ("%@" for a text, "%lld" for an integer) from left to right. A value is inserted as it
// stands: placeholders inside it are not filled. Placeholders left without a value stay.
std::string localizedFormat(std::string_view english,
                            std::initializer_list<std::string_view> values);

} // namespace velmora::shell
