#pragma once

#include <optional>

namespace velmora::shell {

// The size the settings panel takes each time it appears.
struct SettingsPanelGeometry {
    SettingsPanelGeometry() = delete;

    // The content width in points.
    static constexpr double width = 520;

    // The content height for a main screen whose visible frame is `visibleFrameHeight` points
    // high: 40 less, kept within 320 to 640; 640 without a main screen.
    static double contentHeight(std::optional<double> visibleFrameHeight);
};

} // namespace velmora::shell
