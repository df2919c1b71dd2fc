#pragma once

#include "platform/qt/QtX11Desktop.h"
#include "platform/ui/WindowHost.h"

#include <cstdint>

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

class QtDesktop;
class QtHostWindow;

// The Qt surface of one window: one Qt window per window or panel, placed in Qt's space.
class QtWindowHost final : public ui::WindowHost {
public:
    // The surface of `window` on `desktop`, which outlives it.
    QtWindowHost(ui::Window& window, const base::UptimeClock& clock, const QtDesktop& desktop);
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
    // Every desktop for canJoinAllSpaces; the window manager is told at once while shown.
    void setCollectionBehavior(std::uint64_t behavior) override;
    bool isOnActiveSpace() const override;
    void setNeedsDisplay() override;
    // A QMenu at the point, when the application runs Qt Widgets (a QApplication).
    void popUpMenu(const ui::Menu& menu, base::Point locationInWindow) override;

    // The Qt window, for tests that send it Qt input.
    QWindow& qtWindow() const;
    // The window drawn as it is shown, at `scale` device pixels per point.
    QImage renderToImage(double scale = 1) const;

private:
    void applyFlags();
    QtX11Desktop::Placement placement() const;
    // Chooses how the window fades for this showing: by its opacity under a compositing
    // manager, otherwise over a grab of what it covers, taken now, before it appears.
    void prepareFade();
    void applyAlpha();

    ui::Window& window_;                     // not owned: the window owns this host
    const QtDesktop& desktop_;               // not owned; outlives every window
    std::unique_ptr<QtHostWindow> qtWindow_; // owned
    std::uint64_t collectionBehavior_ = 0;
    double alpha_ = 1;
    bool composited_ = true; // decided each time the window is shown
};

} // namespace velmora::qt
