#include "presentation/window/ScreenSelector.h"

#include "presentation/window/ScreenProviding.h"

namespace velmora::presentation {
namespace {

bool containsWithEdges(const base::Rect& frame, base::Point point) {
    return !frame.isEmpty() && frame.minX() <= point.x && point.x <= frame.maxX() &&
           frame.minY() <= point.y && point.y <= frame.maxY();
}

} // namespace

std::optional<ScreenInfo> ScreenSelector::screenUnderMouse(const ScreenProviding& provider,
                                                           base::Point pointer) {
    const std::vector<ScreenInfo> screens = provider.screens();
    for (const ScreenInfo& screen : screens) {
        if (screen.frame.contains(pointer)) {
            return screen;
        }
    }
    // Only now the closed edges, so a shared edge still goes to the screen that starts there.
    for (const ScreenInfo& screen : screens) {
        if (containsWithEdges(screen.frame, pointer)) {
            return screen;
        }
    }
    if (screens.empty()) {
        return std::nullopt;
    }
    return screens.front();
}

} // namespace velmora::presentation
