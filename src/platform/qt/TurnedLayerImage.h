#pragma once

#include "platform/qt/SubtreeSnapshot.h"

#include <QImage>
#include <QPoint>
#include <QRect>

namespace velmora::qt {

// A layer that its own transform turns, with everything below it, drawn upright once at the
// device's scale, so that each frame of the turn costs one smooth image draw instead of a
// turned draw of every icon, name and badge.
struct TurnedLayerImage {
    SubtreeSnapshot snapshot; // what the picture was drawn from
    QImage image;             // device pixels of the layer's space at `scale`
    QPoint origin;            // the pixel of the layer's space (at `scale`) the image starts at
    QRect inked;              // the part of the image that holds ink, with a clear pixel around
    double scale = 0;
    int dpiX = 0;
    int dpiY = 0;
    bool presentation = true;
    bool drawn = false;
};

// The smallest rectangle that holds every pixel of `image` that is not fully transparent.
QRect inkedRect(const QImage& image);

} // namespace velmora::qt
