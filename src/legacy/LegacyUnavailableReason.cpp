/*
 * Converts reasons to raw text and back. The switch in toString is the only table of names, and
 * the reverse lookup compares against its results.
 */
#include "legacy/LegacyUnavailableReason.h"

#include <array>

namespace velmora::legacy {
namespace {

// A reason left out of this list would still have a text but could not be read back from it.
constexpr std::array kReasons = {
    LegacyUnavailableReason::notFound,
    LegacyUnavailableReason::unreadable,
    LegacyUnavailableReason::unknownFormat,
    LegacyUnavailableReason::empty,
    LegacyUnavailableReason::belowMatchThreshold,
};

} // namespace

std::string_view toString(LegacyUnavailableReason reason) {
    switch (reason) {
    case LegacyUnavailableReason::notFound:
        return "notFound";
    case LegacyUnavailableReason::unreadable:
        return "unreadable";
    case LegacyUnavailableReason::unknownFormat:
        return "unknownFormat";
    case LegacyUnavailableReason::empty:
        return "empty";
    case LegacyUnavailableReason::belowMatchThreshold:
        return "belowMatchThreshold";
    }
    // Reached only by a value that is no enumerator, such as one cast from an integer.
    return "unreadable";
}

std::optional<LegacyUnavailableReason> legacyUnavailableReasonFromString(std::string_view text) {
    for (const LegacyUnavailableReason reason : kReasons) {
        if (toString(reason) == text) {
            return reason;
        }
    }
    return std::nullopt;
}

} // namespace velmora::legacy
