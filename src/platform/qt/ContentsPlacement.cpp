/*
 * Computes the rectangle in which a layer's contents image is drawn, from the image's size and the
 * layer's gravity.
 */
#include "platform/qt/ContentsPlacement.h"

#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"

#include <algorithm>

namespace velmora::qt {

QRectF contentsRect(const ui::Layer& layer, const QRectF& box) {
    const double iw = layer.contents()->width();
    const double ih = layer.contents()->height();
    QRectF target = box;
    switch (layer.contentsGravity()) {
    case ui::ContentsGravity::resize:
        break;
    case ui::ContentsGravity::resizeAspect:
    case ui::ContentsGravity::resizeAspectFill: {
        // An image of 200x100 in a box of 100x100 gives sx 0.5 and sy 1: resizeAspect draws
        // 100x50, resizeAspectFill 200x100.
        const double sx = box.width() / iw;
        const double sy = box.height() / ih;
        const double s = layer.contentsGravity() == ui::ContentsGravity::resizeAspect
                             ? std::min(sx, sy)
                             : std::max(sx, sy);
        target = QRectF(0, 0, iw * s, ih * s);
        target.moveCenter(box.center());
        break;
    }
    case ui::ContentsGravity::center:
        // The box gives the centre but not the size: 200x100 pixels at scale 2 take 100x50.
        target = QRectF(0, 0, iw / layer.contentsScale(), ih / layer.contentsScale());
        target.moveCenter(box.center());
        break;
    }
    return target;
}

} // namespace velmora::qt
