/*
 * Fits the panel's height to the screen: 500 visible points give 460, 300 give 320, 900 give 640.
 */
#include "shell/SettingsPanelGeometry.h"

#include <algorithm>

namespace velmora::shell {

double SettingsPanelGeometry::contentHeight(std::optional<double> visibleFrameHeight) {
    constexpr double minimum = 320;
    constexpr double maximum = 640;
    if (!visibleFrameHeight) {
        return maximum;
    }
    return std::clamp(*visibleFrameHeight - 40, minimum, maximum);
}

} // namespace velmora::shell
