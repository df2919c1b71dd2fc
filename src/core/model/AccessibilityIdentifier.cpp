/*
 * Joins a fixed prefix of 8 characters and the name in one allocation; an empty name gives the
 * prefix alone.
 */
#include "core/model/AccessibilityIdentifier.h"

namespace velmora::core {

std::string accessibilityIdentifier(std::string_view name) {
    static constexpr std::string_view prefix = "palisor.";
    std::string identifier;
    identifier.reserve(prefix.size() + name.size());
    identifier.append(prefix).append(name);
    return identifier;
}

} // namespace velmora::core
