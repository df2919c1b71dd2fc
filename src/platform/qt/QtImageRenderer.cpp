/*
 * Each method checks its arguments and returns null when it can make no image. Otherwise it builds
 * or derives a QImage and hands it to QtImage::adopt with the colour space its numbers are in. New
 * images are drawn in premultiplied ARGB32, starting fully transparent, with a painter whose block
 * closes before the image is moved away. The methods keep no state between calls: painters and the
 * compositor are locals.
 */
#include "platform/qt/QtImageRenderer.h"

#include "platform/qt/LayerCompositor.h"
#include "platform/qt/QtImage.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"

#include <QPainter>
#include <QPen>

#include <cmath>

namespace velmora::qt {
namespace {

// 96 dots per 0.0254 metre is 3779.5, rounded to a whole number because QImage stores its density
// as an int.
constexpr int kDotsPerMeterAt96Dpi = 3780;

// Symbols larger than this many pixels a side are not drawn.
constexpr double kLargestSymbolPixels = 4096;

// The stroke of a symbol's lines as a fraction of its side.
double strokeFraction(ui::Font::Weight weight) {
    switch (weight) {
    case ui::Font::Weight::light:
        return 0.07;
    case ui::Font::Weight::regular:
        return 0.085;
    case ui::Font::Weight::medium:
        return 0.1;
    case ui::Font::Weight::semibold:
        return 0.11;
    case ui::Font::Weight::bold:
        return 0.125;
    }
    // Reached only by a value that matches no case, which then gets the regular stroke.
    return 0.085;
}

// A ring with a handle to the lower right.
void drawMagnifyingGlass(QPainter& painter, int pixels, ui::Font::Weight weight) {
    const double n = pixels;
    // A thin stroke is held at one pixel: a regular symbol of 10 pixels would get 0.85 and is
    // drawn with 1.
    const double stroke = std::max(1.0, strokeFraction(weight) * n);
    const QPointF centre(0.41 * n, 0.41 * n);
    const double radius = 0.3 * n;
    painter.setPen(QPen(Qt::black, stroke, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);
    // The offset along each axis to the ring's point at 45 degrees. With n = 100 the radius is 30
    // and the reach 21.2, so the handle starts on the ring at (62.2, 62.2) and runs to (90, 90).
    const double reach = radius / std::sqrt(2.0);
    // The round cap adds half the pen's width past the end point. Even in bold at n = 100 that is
    // 8.1, reaching 98.1, so the handle is not clipped by the image's edge.
    painter.setPen(QPen(Qt::black, stroke * 1.3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(centre.x() + reach, centre.y() + reach), QPointF(0.9 * n, 0.9 * n));
}

// Three rows of three filled, slightly rounded squares.
void drawFilledGrid(QPainter& painter, int pixels) {
    const double n = pixels;
    const double inset = 0.08 * n;
    const double gap = 0.08 * n;
    // What two insets and two gaps leave, split in three. With n = 100 a cell is (100 - 16 - 16) /
    // 3 = 22.67, the columns start at 8, 38.67 and 69.33, and the last ends at 92, which leaves
    // the same inset on the right.
    const double cell = (n - 2 * inset - 2 * gap) / 3;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF square(inset + column * (cell + gap), inset + row * (cell + gap), cell,
                                cell);
            painter.drawRoundedRect(square, 0.2 * cell, 0.2 * cell);
        }
    }
}

// Device RGB and sRGB share their numbers on this platform.
bool sameNumbers(ui::ColorSpace a, ui::ColorSpace b) {
    // Only Display P3 has numbers of its own here; every other space falls into one family.
    auto family = [](ui::ColorSpace s) { return s == ui::ColorSpace::displayP3 ? 1 : 0; };
    return family(a) == family(b);
}

} // namespace

std::shared_ptr<const ui::Image> QtImageRenderer::render(const ui::Layer& root, int pixelWidth,
                                                         int pixelHeight, double scale,
                                                         ui::ColorSpace space) const {
    // Written as !(scale > 0) so that a NaN scale is refused too.
    if (pixelWidth <= 0 || pixelHeight <= 0 || !(scale > 0)) {
        return nullptr;
    }
    QImage image(pixelWidth, pixelHeight, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return nullptr;
    }
    image.setDotsPerMeterX(kDotsPerMeterAt96Dpi);
    image.setDotsPerMeterY(kDotsPerMeterAt96Dpi);
    // A new QImage's pixels are uninitialised, so they must be cleared before anything is blended
    // over them.
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        const base::Rect bounds = root.bounds();
        // Qt applies the left factor first: the bounds' origin moves to zero, then the result is
        // scaled. With origin (10, 20) and scale 2, the point (15, 25) lands on pixel (10, 10).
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
        // Only the label changes; the deep copy gives the result pixels of its own.
        return QtImage::adopt(source.copy(), space);
    }
    QImage tagged = source.copy();
    // The conversion starts from the space the image is tagged with, so the tag has to be set
    // first.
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
    // Stretches to exactly the size asked for: 100 by 50 scaled to 40 by 40 comes out squeezed
    // sideways.
    QImage result = QtImage::wrap(*image).scaled(pixelWidth, pixelHeight, Qt::IgnoreAspectRatio,
                                                 Qt::SmoothTransformation);
    return QtImage::adopt(std::move(result), image->colorSpace());
}

std::shared_ptr<const ui::Image> QtImageRenderer::symbolImage(std::string_view name,
                                                              double pointSize,
                                                              ui::Font::Weight weight,
                                                              double scale) const {
    const double side = pointSize * scale;
    const bool drawn = name == "magnifyingglass" || name == "square.grid.3x3.fill";
    // These tests also turn away NaN and infinity before the side is cast to int. The side must
    // stay below the limit, so 4096 itself gives null.
    if (!drawn || !(pointSize > 0) || !(scale > 0) || !(side < kLargestSymbolPixels)) {
        return nullptr;
    }
    // A fractional side is rounded up: 12.5 points at scale 1.5 is 18.75, drawn on 19 pixels.
    const int pixels = std::max(1, static_cast<int>(std::ceil(side)));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return nullptr;
    }
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        if (name == "magnifyingglass") {
            drawMagnifyingGlass(painter, pixels, weight);
        } else {
            drawFilledGrid(painter, pixels);
        }
    }
    return QtImage::adopt(std::move(image), ui::ColorSpace::sRGB);
}

} // namespace velmora::qt
