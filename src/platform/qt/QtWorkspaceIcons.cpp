/*
 * Draws one generic icon with QPainter at the asked size and hands it out, wrapped as a ui::Image,
 * for application bundles.
 */
#include "platform/qt/QtWorkspaceIcons.h"

#include "platform/qt/QtImage.h"
#include "platform/ui/Image.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <system_error>

namespace velmora::qt {
namespace {

// Larger sides are refused: a generic icon is never drawn bigger than this.
constexpr int kLargestSide = 4096;

} // namespace

std::shared_ptr<const ui::Image> QtWorkspaceIcons::iconForFile(const std::filesystem::path& path,
                                                               int pixelSide) const {
    std::error_code error;
    // A failed lookup is reported through the error code and counts as no directory instead of
    // throwing; a plain file whose name ends in .app gets no icon.
    if (path.extension() == ".app" && std::filesystem::is_directory(path, error)) {
        return genericApplicationIcon(pixelSide);
    }
    return nullptr;
}

std::shared_ptr<const ui::Image> QtWorkspaceIcons::genericApplicationIcon(int pixelSide) const {
    if (pixelSide <= 0 || pixelSide > kLargestSide) {
        return nullptr;
    }
    QImage image(pixelSide, pixelSide, QImage::Format_ARGB32_Premultiplied);
    // A QImage is null when its pixels cannot be allocated.
    if (image.isNull()) {
        return nullptr;
    }
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is moved away.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const double side = pixelSide;
        const QRectF plate(side * 0.1, side * 0.1, side * 0.8, side * 0.8);
        QLinearGradient fill(plate.topLeft(), plate.bottomLeft());
        fill.setColorAt(0, QColor(176, 182, 192));
        fill.setColorAt(1, QColor(112, 118, 130));
        QPainterPath outline;
        outline.addRoundedRect(plate, plate.width() * 0.225, plate.height() * 0.225);
        painter.fillPath(outline, fill);
        const double cell = plate.width() * 0.22;
        const double gap = plate.width() * 0.08;
        // Centres two cells and a gap: for a side of 100 the plate spans 10 to 90, a cell is 17.6
        // and the gap 6.4, so the cells start at 29.2 and 53.2. The plate is square, so one origin
        // serves both axes.
        const double origin = plate.left() + (plate.width() - 2 * cell - gap) / 2;
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column) {
                QPainterPath square;
                square.addRoundedRect(
                    QRectF(origin + column * (cell + gap), origin + row * (cell + gap), cell, cell),
                    cell * 0.25, cell * 0.25);
                painter.fillPath(square, QColor(244, 246, 250, 230));
            }
        }
    }
    return QtImage::adopt(std::move(image), ui::ColorSpace::sRGB);
}

} // namespace velmora::qt
