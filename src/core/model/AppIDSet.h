#pragma once

#include <string>
#include <unordered_set>

namespace velmora::core {

// A set of application identifiers (`AppRecord::id`), typically those treated as installed.
using AppIDSet = std::unordered_set<std::string>;

} // namespace velmora::core
