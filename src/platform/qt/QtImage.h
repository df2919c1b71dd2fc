#pragma once

#include "platform/ui/ColorSpace.h"

#include <QColorSpace>
#include <QImage>

#include <memory>

namespace velmora::ui {
class Image;
}

namespace velmora::qt {

// Conversions between the toolkit's images and QImage, without copying pixels where the layouts
// agree (premultiplied ARGB32 both ways).
class QtImage {
public:
    // A QImage over `image`'s pixels (read-only, no copy); it must not outlive `image`.
    static QImage wrap(const ui::Image& image);
    // An image of `source`'s pixels tagged `space`, sharing the QImage's buffer when it already
    // is premultiplied ARGB32 (a copy otherwise); nullptr for a null QImage.
    static std::shared_ptr<const ui::Image> adopt(QImage source, ui::ColorSpace space);
    // The toolkit's tag for a QImage's colour space (sRGB unless it is Display P3).
    static ui::ColorSpace colorSpaceOf(const QImage& image);
    // Qt's colour space for a tag; device RGB is drawn as sRGB.
    static QColorSpace toQColorSpace(ui::ColorSpace space);
};

} // namespace velmora::qt
