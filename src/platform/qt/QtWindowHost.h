#pragma once

#include "platform/ui/WindowHost.h"

#include <memory>

class QImage;
class QWindow;

namespace velmora::base {
class UptimeClock;
}
namespace velmora::ui {
class Window;
}

namespace velmora::qt {

class QtHostWindow;

// The Qt surface of one window: one Qt window per window or panel, placed in Qt's space.
class QtWindowHost final : public ui::WindowHost {
public:
    QtWindowHost(ui::Window& window, const base::UptimeClock& clock);
    ~QtWindowHost() override;

    QtWindowHost(const QtWindowHost&) = delete;
    QtWindowHost& operator=(const QtWindowHost&) = delete;

    void setFrame(base::Rect frame) override;
    void setTitle(const std::string& title) override;
    void setLevel(int level) override;
    void setAlpha(double alpha) override;
    void setOpaque(bool opaque) override;
    void orderFront(bool makeKey) override;
    void orderOut() override;
    void setNeedsDisplay() override;
    // A QMenu at the point, when the application runs Qt Widgets (a QApplication).
    void popUpMenu(const ui::Menu& menu, base::Point locationInWindow) override;

    // The Qt window, for tests that send it Qt input.
    QWindow& qtWindow() const;
    // The window drawn as it is shown, at `scale` device pixels per point.
    QImage renderToImage(double scale = 1) const;

private:
    void applyFlags();

    ui::Window& window_;                     // not owned: the window owns this host
    std::unique_ptr<QtHostWindow> qtWindow_; // owned
};

} // namespace velmora::qt
