#pragma once

#include "base/Geometry.h"

#include <QPointF>
#include <QRectF>

namespace velmora::qt {

// The one conversion between Qt's global space (origin at the top left of the virtual desktop,
// y down) and the system's (origin at the bottom left of the primary screen, y up).
class QtScreenSpace {
public:
    // The conversion for a primary screen whose bottom edge lies at Qt's y `primaryBottom`.
    explicit QtScreenSpace(double primaryBottom) : primaryBottom_(primaryBottom) {}
    // The conversion for the current primary screen (none: the origin stays at Qt's y 0).
    static QtScreenSpace current();

    base::Point fromQt(QPointF point) const;
    QPointF toQt(base::Point point) const;
    base::Rect fromQt(const QRectF& rect) const;
    QRectF toQt(const base::Rect& rect) const;

private:
    double primaryBottom_ = 0;
};

} // namespace velmora::qt
