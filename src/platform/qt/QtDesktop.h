#pragma once

#include "platform/qt/QtX11Desktop.h"

#include <QImage>
#include <QRect>

#include <functional>
#include <optional>

namespace velmora::qt {

// What the windows need of the desktop around them: its window manager's hints (QtX11Desktop),
// whether translucent windows are composited, and a grab of the screen for when they are not.
// Owned by the window server and shared by its windows. Main thread.
class QtDesktop {
public:
    using ScreenGrabber = std::function<QImage(const QRect& qtGeometry)>;

    QtDesktop() = default;
    QtDesktop(const QtDesktop&) = delete;
    QtDesktop& operator=(const QtDesktop&) = delete;

    const QtX11Desktop& x11() const { return x11_; }
    // Whether a compositing manager draws window opacity now.
    bool hasCompositingManager() const;
    // What the screens show now in `qtGeometry` (Qt's global space), at device pixels; null
    // when nothing can be grabbed.
    QImage grabScreen(const QRect& qtGeometry) const;

    // Test seams: a fixed answer for the compositing manager, and a grabber in place of the
    // screens'.
    void setCompositingManagerForTesting(std::optional<bool> present) { compositing_ = present; }
    void setScreenGrabberForTesting(ScreenGrabber grabber) { grabber_ = std::move(grabber); }

private:
    QtX11Desktop x11_;
    std::optional<bool> compositing_ = std::nullopt;
    ScreenGrabber grabber_ = nullptr;
};

} // namespace velmora::qt
