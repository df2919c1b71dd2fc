#pragma once

#include "platform/ui/Panel.h"

namespace velmora::launching {

// The notice's panel: titled, floating, and closed by Escape and by the cancel command.
class LaunchFailureNoticeWindow final : public ui::Panel {
public:
    // The panel covering `contentRect`.
    LaunchFailureNoticeWindow(ui::WindowServer& windowServer, base::Rect contentRect);

    // Escape (key code 53) closes the panel; other keys take the default route.
    void keyDown(const ui::KeyEvent& event) override;
    // Closes the panel.
    void cancelOperation() override;
};

} // namespace velmora::launching
