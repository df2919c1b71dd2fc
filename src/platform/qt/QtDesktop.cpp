/*
 * Answers questions about the desktop, preferring a preset answer or grab function over the real
 * X11 and screen queries.
 */
#include "platform/qt/QtDesktop.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace velmora::qt {

bool QtDesktop::hasCompositingManager() const {
    // Tests whether an answer is present, not what it is, so a preset false also keeps x11_ from
    // being asked.
    if (compositing_) {
        return *compositing_;
    }
    return x11_.hasCompositingManager();
}

QImage QtDesktop::grabScreen(const QRect& qtGeometry) const {
    if (grabber_) {
        return grabber_(qtGeometry);
    }
    if (qtGeometry.isEmpty()) {
        return {};
    }
    // Every screen the rectangle touches contributes its part, at the first one's pixel ratio.
    QImage result;
    for (QScreen* screen : QGuiApplication::screens()) {
        // Screen geometry and the request share desktop coordinates, but grabWindow counts from
        // the screen's own corner: on a screen starting at x 1920, a part at 2000 is grabbed from
        // 80.
        const QRect part = screen->geometry().intersected(qtGeometry);
        if (part.isEmpty()) {
            continue;
        }
        const QPixmap grabbed =
            screen->grabWindow(0, part.x() - screen->geometry().x(),
                               part.y() - screen->geometry().y(), part.width(), part.height());
        if (grabbed.isNull()) {
            continue;
        }
        // Made at the first successful grab, so the result stays null if none succeeds. Black
        // shows wherever no screen contributes.
        if (result.isNull()) {
            const qreal ratio = grabbed.devicePixelRatio();
            result = QImage(qtGeometry.size() * ratio, QImage::Format_ARGB32_Premultiplied);
            result.setDevicePixelRatio(ratio);
            result.fill(Qt::black);
        }
        QPainter painter(&result);
        // The ratio set on the image lets this offset stay in logical units.
        painter.drawPixmap(part.topLeft() - qtGeometry.topLeft(), grabbed);
    }
    return result;
}

} // namespace velmora::qt
