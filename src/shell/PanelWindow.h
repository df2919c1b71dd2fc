#pragma once

#include "shell/PanelLevel.h"

#include <functional>

namespace velmora::shell {

// One of the shell's panels as its controller drives it: a floating window that closing only
// hides, so it can be shown again. The platform's backend implements it around the panel's
// view. Main thread.
class PanelWindow {
public:
    virtual ~PanelWindow() = default;

    // Whether the panel is on screen.
    virtual bool isVisible() const = 0;
    // Whether the panel shows on the current desktop.
    virtual bool isOnActiveSpace() const = 0;
    // The panel's opacity, from 0 to 1.
    virtual double alpha() const = 0;
    virtual void setAlpha(double alpha) = 0;
    virtual PanelLevel level() const = 0;
    virtual void setLevel(PanelLevel level) = 0;
    // Sizes the panel's content area to `width` × `height` points.
    virtual void setContentSize(double width, double height) = 0;
    // Centres the panel on the main screen.
    virtual void center() = 0;
    // Activates the application, makes the panel key and brings it to the front.
    virtual void bringToFront() = 0;
    // Takes the panel off screen without closing it.
    virtual void orderOut() = 0;
    // Closes (hides) the panel as its close button does.
    virtual void close() = 0;
    // Runs `onWillClose` each time the panel closes, by its close button or by close(). The
    // handler may destroy the panel.
    virtual void setOnWillClose(std::function<void()> onWillClose) = 0;
};

} // namespace velmora::shell
