#pragma once

#include "platform/qt/SubtreeSnapshot.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>

#include <vector>

namespace velmora::qt {

// A layer that its own transform turns, with everything below it, drawn upright once at the
// device's scale, so that each frame of the turn costs one smooth image draw instead of a
// turned draw of every icon, name and badge.
struct TurnedLayerImage {
    SubtreeSnapshot snapshot; // what the picture was drawn from
    QRectF extent;            // where its layers draw, in the layer's space
    QImage image;             // device pixels of the layer's space at `scale`
    QPoint origin;            // the pixel of the layer's space (at `scale`) the image starts at
    // The parts of the image that hold ink, each with a ring of clear pixels: bands of rows
    // apart from each other, so that the clear rows between an icon and its name cost nothing.
    std::vector<QRect> inked;
    double scale = 0;
    int dpiX = 0;
    int dpiY = 0;
    bool presentation = true;
    bool drawn = false;
};

// Bands of rows of `image` that hold every pixel not fully transparent, each as narrow as its
// ink, with a clear pixel around; bands share at most a clear row.
std::vector<QRect> inkedBands(const QImage& image);

} // namespace velmora::qt
