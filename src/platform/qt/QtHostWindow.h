#pragma once

#include "platform/qt/LayerCompositor.h"

#include <QRasterWindow>

namespace velmora::base {
class UptimeClock;
}
namespace velmora::ui {
class Window;
}

namespace velmora::qt {

// The Qt window behind one of our windows: it draws the window's layer tree and hands its input
// to the window as our events, stamped on receipt with the monotonic clock.
class QtHostWindow final : public QRasterWindow {
public:
    QtHostWindow(ui::Window& window, const base::UptimeClock& clock);

private:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    void deliverMouse(QMouseEvent* event);

    ui::Window& window_;             // not owned: the window owns this host window
    const base::UptimeClock& clock_; // not owned; outlives every window
    LayerCompositor compositor_;
    double lastPressTime_ = -1;
    QPointF lastPressPosition_;
    int clickCount_ = 0;
};

} // namespace velmora::qt
