/*
 * Hands back an owned copy of the text it is given.
 */
#include "base/Localized.h"

namespace velmora::base {

std::string localized(std::string_view english) {
    return std::string(english);
}

} // namespace velmora::base
