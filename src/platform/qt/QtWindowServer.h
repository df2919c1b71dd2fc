#pragma once

#include "platform/qt/QtDesktop.h"
#include "platform/qt/QtImageRenderer.h"
#include "platform/qt/QtTextMeasurer.h"
#include "platform/ui/WindowServer.h"

#include <QObject>

#include <memory>

class QImage;
class QWindow;

namespace velmora::base {
class UptimeClock;
}
namespace velmora::ui {
class Animator;
}

namespace velmora::qt {

class QtFrameDriver;

// The window system over Qt: its screens (converted to the system's bottom-left space), the
// pointer, one Qt window per window, Qt's text metrics and image drawing, and the frames that
// step the animator. Needs a QGuiApplication.
class QtWindowServer final : public ui::WindowServer {
public:
    // Stamps input with `clock`; steps `animator` (by default the thread's current one, if
    // any) once per display frame while it needs frames.
    explicit QtWindowServer(const base::UptimeClock& clock, ui::Animator* animator = nullptr);
    ~QtWindowServer() override;

    QtWindowServer(const QtWindowServer&) = delete;
    QtWindowServer& operator=(const QtWindowServer&) = delete;

    std::vector<ui::Screen> screens() const override;
    std::optional<ui::Screen> mainScreen() const override;
    base::Point mouseLocation() const override;
    const ui::TextMeasuring& textMeasurer() const override { return textMeasurer_; }
    const ui::ImageRendering& imageRenderer() const override { return imageRenderer_; }
    std::unique_ptr<ui::WindowHost> makeWindowHost(ui::Window& window) override;
    void activateApplication() override;

    // The desktop the windows live on (test seams for compositing and the screen grab).
    QtDesktop& desktop() { return desktop_; }

    // Test seam: `window` drawn as it is shown, at `scale` device pixels per point.
    static QImage renderToImage(const ui::Window& window, double scale = 1);
    // Test seam: the Qt window behind `window`, to send it Qt input.
    static QWindow& qtWindow(const ui::Window& window);

private:
    const base::UptimeClock& clock_; // not owned; outlives the server
    QtTextMeasurer textMeasurer_;
    QtImageRenderer imageRenderer_;
    QtDesktop desktop_;
    std::unique_ptr<QtFrameDriver> frameDriver_; // owned; nothing without an animator
    QObject signalContext_; // the screens' signals reach the server while it lives; last
};

} // namespace velmora::qt
