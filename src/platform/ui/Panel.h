#pragma once

#include "platform/ui/Window.h"

namespace velmora::ui {

// An auxiliary window: it floats above ordinary windows when asked, stays out of the window
// list, and by default does not hide when the application is inactive.
class Panel : public Window {
public:
    // A hidden panel covering `contentRect` with the chrome of `style`.
    Panel(WindowServer& windowServer, base::Rect contentRect, unsigned style);

    // A floating panel sits at the floating level.
    bool isFloatingPanel() const { return level() == Level::floating; }
    void setFloatingPanel(bool floating);
};

} // namespace velmora::ui
