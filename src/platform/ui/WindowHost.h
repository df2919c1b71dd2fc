#pragma once

#include "base/Geometry.h"

#include <cstdint>
#include <string>

namespace velmora::ui {

class Menu;

// The platform's half of a window: the native surface that shows the window's layer tree and
// feeds its input back to the window. Made by WindowServer::makeWindowHost and owned by its
// window, which calls these when its state changes. Main thread.
class WindowHost {
public:
    virtual ~WindowHost() = default;

    // The window moved or resized; `frame` is in global screen space (bottom left, y up).
    virtual void setFrame(base::Rect frame) = 0;
    virtual void setTitle(const std::string& title) = 0;
    // The stacking level (0 normal, 3 floating, 25 status).
    virtual void setLevel(int level) = 0;
    // The whole window's opacity, 0 to 1.
    virtual void setAlpha(double alpha) = 0;
    // Whether the surface needs an alpha channel for transparent pixels.
    virtual void setOpaque(bool opaque) = 0;
    // Shows the window above the others of its level; `makeKey` also gives it the keyboard.
    virtual void orderFront(bool makeKey) = 0;
    // Hides the window.
    virtual void orderOut() = 0;
    // How the window joins workspaces (Window::CollectionBehavior bits); a surface that cannot
    // honour them ignores them.
    virtual void setCollectionBehavior(std::uint64_t behavior) { (void)behavior; }
    // Whether the window is on the workspace the user sees now (a platform with one: always).
    virtual bool isOnActiveSpace() const { return true; }
    // The layer tree changed: draw it again soon.
    virtual void setNeedsDisplay() = 0;
    // Shows `menu` as a pop-up at `locationInWindow` (bottom left, y up) without waiting for a
    // choice; a surface that has no menus shows nothing.
    virtual void popUpMenu(const Menu& menu, base::Point locationInWindow) {
        (void)menu, (void)locationInWindow;
    }
};

} // namespace velmora::ui
