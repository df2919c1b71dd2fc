#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::diagnostics {

// Removes likely secrets and device identifiers from a diagnostics text. Two rules, applied in
// this order, each replacing every match over the whole text:
//   1. a credential: a word boundary, at least 16 of [A-Za-z0-9_-], a dot, at least 80 of them
//      and a word boundary, becomes "[credential]";
//   2. a word of exactly 64 or exactly 32 hexadecimal digits becomes "[device-or-instance]".
// Word boundaries are those of a regular expression's \b over Unicode word characters. Written
// as a linear scan rather than with std::regex, whose backtracking recurses per character and
// can overflow the stack on a long message.
struct DiagnosticsRedaction {
    DiagnosticsRedaction() = delete;

    static constexpr std::string_view credentialReplacement = "[credential]";
    static constexpr std::string_view deviceOrInstanceReplacement = "[device-or-instance]";
    static constexpr std::size_t credentialMinimumHead = 16;
    static constexpr std::size_t credentialMinimumTail = 80;

    // Both rules, in order.
    static std::string apply(std::string_view text);
    // Rule 1 alone.
    static std::string redactCredentials(std::string_view text);
    // Rule 2 alone.
    static std::string redactDeviceOrInstanceIdentifiers(std::string_view text);
};

} // namespace velmora::diagnostics
