#pragma once

#include "base/Clock.h"

#include <QColor>
#include <QImage>

namespace velmora::qt::testing {

// A clock the test sets.
class FixedClock final : public base::UptimeClock {
public:
    double now() const override { return time; }
    double time = 0;
};

// The colour at (x, y) in points of an image rendered at `scale`.
inline QColor pixelAt(const QImage& image, double x, double y, double scale = 1) {
    return image.pixelColor(static_cast<int>(x * scale), static_cast<int>(y * scale));
}

// The number of pixels in the rectangle of points that differ clearly from `background`.
inline int inkPixels(const QImage& image, QRectF points, QColor background, double scale = 1) {
    int count = 0;
    const QRect pixels(static_cast<int>(points.x() * scale), static_cast<int>(points.y() * scale),
                       static_cast<int>(points.width() * scale),
                       static_cast<int>(points.height() * scale));
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            if (!image.rect().contains(x, y)) {
                continue;
            }
            const QColor c = image.pixelColor(x, y);
            const int difference = std::abs(c.red() - background.red()) +
                                   std::abs(c.green() - background.green()) +
                                   std::abs(c.blue() - background.blue());
            if (difference > 120) {
                ++count;
            }
        }
    }
    return count;
}

} // namespace velmora::qt::testing
