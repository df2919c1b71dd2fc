#pragma once

#include "platform/qt/LayerCompositor.h"

#include <QImage>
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

    // Without a compositing manager the window draws `underlay` (a grab of what lay below it,
    // empty for none) and its own content over it at `contentAlpha`, so that a fade still shows
    // the desktop; with one, no underlay and full alpha (the window's opacity fades it).
    void setFade(QImage underlay, double contentAlpha);
    // Draws `window` as this host shows it: the underlay, then the background and the layer
    // tree flattened in `buffer` (reused between frames) and laid over it at the content
    // alpha, as a compositor applies a window's opacity.
    static void paintSurface(QPainter& painter, LayerCompositor& compositor,
                             const ui::Window& window, const QImage& underlay, double contentAlpha,
                             QImage& buffer);
    const QImage& underlay() const { return underlay_; }
    double contentAlpha() const { return contentAlpha_; }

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
    QImage underlay_;
    double contentAlpha_ = 1;
    QImage fadeBuffer_; // the content flattened while it fades
    double lastPressTime_ = -1;
    QPointF lastPressPosition_;
    int clickCount_ = 0;
};

} // namespace velmora::qt
