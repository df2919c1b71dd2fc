/*
 * Converts by flipping y about the primary screen's bottom edge and leaving x alone; the same
 * subtraction works in both directions.
 */
#include "platform/qt/QtScreenSpace.h"

#include <QGuiApplication>
#include <QScreen>

namespace velmora::qt {

QtScreenSpace QtScreenSpace::current() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary == nullptr) {
        return QtScreenSpace(0);
    }
    const QRectF geometry = primary->geometry();
    return QtScreenSpace(geometry.y() + geometry.height());
}

base::Point QtScreenSpace::fromQt(QPointF point) const {
    return base::Point{point.x(), primaryBottom_ - point.y()};
}

QPointF QtScreenSpace::toQt(base::Point point) const {
    return QPointF(point.x, primaryBottom_ - point.y);
}

base::Rect QtScreenSpace::fromQt(const QRectF& rect) const {
    const QRectF r = rect.normalized();
    // The rectangle's lower edge becomes its origin. With the primary bottom at 1080, y 100 and
    // height 50 give 1080 - 150 = 930.
    return base::Rect::make(r.x(), primaryBottom_ - (r.y() + r.height()), r.width(), r.height());
}

QRectF QtScreenSpace::toQt(const base::Rect& rect) const {
    const base::Rect r = rect.standardized();
    return QRectF(r.minX(), primaryBottom_ - r.maxY(), r.width(), r.height());
}

} // namespace velmora::qt
