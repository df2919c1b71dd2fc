/*
 * Computes the notice's frames from measured sizes, and picks the screen and origin to show it at.
 * It is pure arithmetic without state, so a caller measures the text first and applies the results
 * itself.
 */
#include "features/launching/LaunchFailureNoticeLayout.h"

#include <algorithm>

namespace velmora::launching {

LaunchFailureNoticeLayout LaunchFailureNoticeLayout::make(double messageHeight,
                                                          base::Size buttonSize,
                                                          std::optional<double> maximumHeight) {
    const double buttonWidth = std::max(buttonSize.width, minimumButtonWidth);
    const double buttonHeight = std::max(buttonSize.height, 0.0);
    // With a message 40 high and a button 60 by 30, this is 24 + 40 + 16 + 30 + 20 = 130, raised
    // to 150 below; the button widens to 72 and lands at (328, 100).
    const double fitting =
        messageInset + std::max(messageHeight, 0.0) + buttonGap + buttonHeight + buttonInset;
    double height = std::max(fitting, minimumHeight);
    // Applied after the minimum, so a small screen can push the height under 150. A zero or
    // negative limit is ignored.
    if (maximumHeight && *maximumHeight > 0) {
        height = std::min(height, *maximumHeight);
    }

    LaunchFailureNoticeLayout layout;
    layout.contentSize = base::Size{width, height};
    layout.buttonFrame =
        base::Rect::make(width - buttonInset - buttonWidth, height - buttonInset - buttonHeight,
                         buttonWidth, buttonHeight);
    // The message keeps its own height unless the panel was capped below what it needs.
    const double room = layout.buttonFrame.minY() - buttonGap - messageInset;
    // A message 500 high capped to a 400 panel with a 30 high button gets 350 - 16 - 24 = 310. The
    // inner max keeps the upper bound from falling below 0, which std::clamp requires.
    layout.messageFrame = base::Rect::make(messageInset, messageInset, messageWidth,
                                           std::clamp(messageHeight, 0.0, std::max(room, 0.0)));
    return layout;
}

std::optional<ui::Screen>
LaunchFailureNoticeLayout::targetScreen(const std::vector<ui::Screen>& screens,
                                        const std::optional<ui::Screen>& mainScreen,
                                        base::Point mouse) {
    // Tests the full frame, not the visible one, so a pointer outside the visible part still
    // selects its screen.
    const auto found = std::find_if(screens.begin(), screens.end(),
                                    [&](const ui::Screen& s) { return s.frame.contains(mouse); });
    if (found != screens.end()) {
        return *found;
    }
    return mainScreen;
}

base::Point LaunchFailureNoticeLayout::centredOrigin(base::Size size, const ui::Screen& screen) {
    const base::Rect visible = screen.visibleFrame;
    // On a visible frame of 1920 by 1080 at (0, 0), a 420 by 150 panel gets (750, 465).
    return base::Point{visible.midX() - size.width / 2, visible.midY() - size.height / 2};
}

} // namespace velmora::launching
