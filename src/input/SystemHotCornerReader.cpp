/*
 * Builds the Dock's setting keys for a screen corner and decides from two integer settings,
 * fetched through the caller's reader, whether the corner acts without a modifier key.
 */
#include "input/SystemHotCornerReader.h"

namespace velmora::input {
namespace {

std::string_view codeOf(core::ScreenCorner corner) {
    switch (corner) {
    case core::ScreenCorner::topLeft:
        return "tl";
    case core::ScreenCorner::topRight:
        return "tr";
    case core::ScreenCorner::bottomLeft:
        return "bl";
    case core::ScreenCorner::bottomRight:
        return "br";
    }
    return {};
}

} // namespace

std::string SystemHotCornerReader::cornerKey(core::ScreenCorner corner) {
    return "wvous-" + std::string(codeOf(corner)) + "-corner";
}

std::string SystemHotCornerReader::modifierKey(core::ScreenCorner corner) {
    return "wvous-" + std::string(codeOf(corner)) + "-modifier";
}

bool SystemHotCornerReader::isOccupied(core::ScreenCorner corner, const Read& read) {
    const std::optional<std::int64_t> action = read(cornerKey(corner));
    // Values below 2 are "no action".
    if (!action || *action < 2) {
        return false;
    }
    // A missing modifier counts as none. Action 5 with modifier 0, or with no modifier stored,
    // gives true; action 5 with any other modifier gives false.
    const std::optional<std::int64_t> modifier = read(modifierKey(corner));
    return !modifier || *modifier == 0;
}

std::optional<std::int64_t> SystemHotCornerReader::readNothing(const std::string&) {
    return std::nullopt;
}

} // namespace velmora::input
