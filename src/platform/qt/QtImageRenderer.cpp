#include "platform/qt/QtImageRenderer.h"

#include "platform/qt/LayerCompositor.h"
#include "platform/qt/QtImage.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"

#include <QPainter>

namespace velmora::qt {
namespace {

constexpr int kDotsPerMeterAt96Dpi = 3780;

// Device RGB and sRGB share their numbers on this platform.
bool sameNumbers(ui::ColorSpace a, ui::ColorSpace b) {
    auto family = [](ui::ColorSpace s) { return s == ui::ColorSpace::displayP3 ? 1 : 0; };
    return family(a) == family(b);
}

} // namespace

std::shared_ptr<const ui::Image> QtImageRenderer::render(const ui::Layer& root, int pixelWidth,
                                                         int pixelHeight, double scale,
                                                         ui::ColorSpace space) const {
    if (pixelWidth <= 0 || pixelHeight <= 0 || !(scale > 0)) {
        return nullptr;
    }
    QImage image(pixelWidth, pixelHeight, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return nullptr;
    }
    image.setDotsPerMeterX(kDotsPerMeterAt96Dpi);
    image.setDotsPerMeterY(kDotsPerMeterAt96Dpi);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        const base::Rect bounds = root.bounds();
        painter.setWorldTransform(QTransform::fromTranslate(-bounds.origin.x, -bounds.origin.y) *
                                  QTransform::fromScale(scale, scale));
        LayerCompositor compositor(LayerCompositor::Values::model);
        compositor.paintContents(painter, root);
    }
    return QtImage::adopt(std::move(image), space);
}

std::shared_ptr<const ui::Image>
QtImageRenderer::colorMatched(const std::shared_ptr<const ui::Image>& image,
                              ui::ColorSpace space) const {
    if (!image) {
        return nullptr;
    }
    if (image->colorSpace() == space) {
        return image;
    }
    const QImage source = QtImage::wrap(*image);
    if (sameNumbers(image->colorSpace(), space)) {
        return QtImage::adopt(source.copy(), space);
    }
    QImage tagged = source.copy();
    tagged.setColorSpace(QtImage::toQColorSpace(image->colorSpace()));
    QImage converted = tagged.convertedToColorSpace(QtImage::toQColorSpace(space));
    if (converted.isNull()) {
        return nullptr;
    }
    return QtImage::adopt(std::move(converted), space);
}

std::shared_ptr<const ui::Image>
QtImageRenderer::scaled(const std::shared_ptr<const ui::Image>& image, int pixelWidth,
                        int pixelHeight) const {
    if (!image || pixelWidth <= 0 || pixelHeight <= 0) {
        return nullptr;
    }
    QImage result = QtImage::wrap(*image).scaled(pixelWidth, pixelHeight, Qt::IgnoreAspectRatio,
                                                 Qt::SmoothTransformation);
    return QtImage::adopt(std::move(result), image->colorSpace());
}

} // namespace velmora::qt
