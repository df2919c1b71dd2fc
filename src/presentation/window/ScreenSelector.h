#pragma once

#include "base/Geometry.h"
#include "presentation/window/ScreenInfo.h"

#include <optional>

namespace velmora::presentation {

class ScreenProviding;

// Chooses the screen the launcher appears on. Stateless.
class ScreenSelector {
public:
    // The first screen of `provider`, in list order, that holds `pointer` (global screen
    // space); when none holds it counting only the minimum edges, the first that holds it
    // counting every edge (a pointer on a screen's top row reports that screen's top edge);
    // failing both, the first screen; none without screens.
    static std::optional<ScreenInfo> screenUnderMouse(const ScreenProviding& provider,
                                                      base::Point pointer);
};

} // namespace velmora::presentation
