#pragma once

#include <string>

namespace velmora::base {

// The raw contents of a file. A std::string holds arbitrary bytes, including NUL, and
// hands them to the JSON parser without a copy.
using Bytes = std::string;

} // namespace velmora::base
