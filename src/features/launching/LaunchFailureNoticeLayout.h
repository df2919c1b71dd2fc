#pragma once

#include "base/Geometry.h"
#include "platform/ui/Screen.h"

#include <optional>
#include <vector>

namespace velmora::launching {

// The geometry of the launch failure notice: a message pinned 24 points from the top, left and
// right, an OK button 20 points from the right and bottom at least 16 points below the message,
// a fixed width and a height that fits the message but is never below the minimum. All frames
// are in the content view's flipped coordinates (origin top left).
struct LaunchFailureNoticeLayout {
    static constexpr double width = 420;
    static constexpr double minimumHeight = 150;
    static constexpr double messageInset = 24;
    static constexpr double messageWidth = width - 2 * messageInset; // 372
    static constexpr double buttonGap = 16;
    static constexpr double buttonInset = 20;
    static constexpr double minimumButtonWidth = 72;

    base::Size contentSize;
    base::Rect messageFrame;
    base::Rect buttonFrame;

    // The layout for a message `messageHeight` high when wrapped at messageWidth and a button
    // of `buttonSize`. With `maximumHeight` (the visible height of the screen it is shown on)
    // the panel is never taller; the message then loses its last lines.
    static LaunchFailureNoticeLayout make(double messageHeight, base::Size buttonSize,
                                          std::optional<double> maximumHeight);

    // The screen to show the notice on: the first whose frame holds `mouse`, else `mainScreen`.
    static std::optional<ui::Screen> targetScreen(const std::vector<ui::Screen>& screens,
                                                  const std::optional<ui::Screen>& mainScreen,
                                                  base::Point mouse);
    // The frame origin that centres a panel of `size` on `screen`'s visible frame.
    static base::Point centredOrigin(base::Size size, const ui::Screen& screen);
};

} // namespace velmora::launching
