#pragma once

#include <cstdint>

class QWindow;

namespace velmora::qt {

// The window manager's side of our windows on an X11 desktop, over Qt's own connection with
// EWMH hints: every desktop, no taskbar entry, above others, which desktop is shown, and
// whether a compositing manager draws translucent windows. On another platform (offscreen
// tests, Wayland) it has nothing to say and changes nothing. Main thread.
class QtX11Desktop {
public:
    // What a window asks of the window manager.
    struct Placement {
        bool allDesktops = false; // sticky, on every virtual desktop
        bool skipTaskbar = false; // no taskbar or pager entry
        bool above = false;       // above ordinary windows
    };

    // The desktop of the running Qt application; inert unless it runs on X11.
    QtX11Desktop();

    // Whether an X server and its window manager are reachable through Qt.
    bool isAvailable() const { return connection_ != nullptr; }
    // Whether a compositing manager runs (the _NET_WM_CM_Sn selection of the screen is owned);
    // false off X11.
    bool hasCompositingManager() const;
    // Writes `placement` on `window` before it is mapped, for the window manager to read then.
    void prepareToMap(QWindow& window, const Placement& placement) const;
    // Asks the window manager to change the placement of the mapped `window`.
    void changeMapped(QWindow& window, const Placement& placement) const;
    // Whether `window` shows on the current desktop; true when the window manager does not say.
    bool isOnCurrentDesktop(const QWindow& window) const;

private:
    std::uint32_t atom(const char* name) const;

    void* connection_ = nullptr; // not owned: Qt's xcb_connection_t
    std::uint32_t root_ = 0;
    int screenNumber_ = 0;
};

} // namespace velmora::qt
