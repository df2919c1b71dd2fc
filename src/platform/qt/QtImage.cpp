/*
 * Lets toolkit images and QImage use the same pixel memory, and maps colour spaces between the two
 * in both directions.
 */
#include "platform/qt/QtImage.h"

#include "platform/ui/Image.h"

#include <utility>

namespace velmora::qt {

QImage QtImage::wrap(const ui::Image& image) {
    // The const pointer selects QImage's read-only constructor: writing through the result makes
    // QImage copy the pixels first.
    return QImage(reinterpret_cast<const uchar*>(image.row(0)), image.width(), image.height(),
                  static_cast<qsizetype>(image.bytesPerRow()), QImage::Format_ARGB32_Premultiplied);
}

std::shared_ptr<const ui::Image> QtImage::adopt(QImage source, ui::ColorSpace space) {
    if (source.isNull()) {
        return nullptr;
    }
    if (source.format() != QImage::Format_ARGB32_Premultiplied) {
        source.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    // The QImage moves into shared ownership before its pixel pointer is taken, and is handed over
    // with that pointer as its owner. constBits does not detach, so no copy is made here.
    auto owner = std::make_shared<const QImage>(std::move(source));
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(owner->constBits());
    return ui::Image::wrap(owner->width(), owner->height(),
                           static_cast<std::size_t>(owner->bytesPerLine()), space, pixels, owner);
}

ui::ColorSpace QtImage::colorSpaceOf(const QImage& image) {
    const QColorSpace space = image.colorSpace();
    if (space.isValid() && space.primaries() == QColorSpace::Primaries::DciP3D65) {
        return ui::ColorSpace::displayP3;
    }
    return ui::ColorSpace::sRGB;
}

QColorSpace QtImage::toQColorSpace(ui::ColorSpace space) {
    return space == ui::ColorSpace::displayP3 ? QColorSpace(QColorSpace::DisplayP3)
                                              : QColorSpace(QColorSpace::SRgb);
}

} // namespace velmora::qt
