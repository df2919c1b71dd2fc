// One frame of the launcher's page at 2880 × 1800 pixels (1440 × 900 points at scale 2): a
// full-screen backdrop image, 35 icons of 128 pixels drawn at 90 points, 35 baked name shadows
// and 35 live names, composited from the layer tree, beside one QPainter pass that draws the
// same images and texts directly (the floor), in the same run.
#include "QtBenchmarkMain.h"

#include "platform/qt/LayerCompositor.h"
#include "platform/qt/QtConversions.h"
#include "platform/qt/QtImage.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TextLayer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Times one page painted two ways into identical target images, so the gap between the two results
// is what the layer tree and the compositor add. Scene generates the images and names and arranges
// them as layers. The floor reads the same images and names and places them with the same cell,
// icon and name rectangles, while the other benchmark hands the root layer to the compositor.
// Geometry is in points, so the literal 2880 × 1800 of the backdrop and the target must stay the
// page size times kScale.
constexpr double kScale = 2;
constexpr double kWidth = 1440;
constexpr double kHeight = 900;
constexpr int kItems = 35;
constexpr int kColumns = 7;
constexpr double kIcon = 90;
constexpr double kCellWidth = 150;
constexpr double kCellHeight = 140;
constexpr double kNameHeight = 16;
constexpr double kShadowPadding = 9;
constexpr int kDotsPerMeterAt96Dpi = 3780;

// Pixels that vary, so that nothing is a flat colour a blit could shortcut.
std::shared_ptr<const ui::Image> pattern(int width, int height, std::uint32_t seed, bool opaque) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                      static_cast<std::size_t>(height));
    // The sequence depends on the seed alone, so each run and both benchmarks paint identical
    // pixels.
    std::uint32_t state = seed;
    for (auto& pixel : pixels) {
        state = state * 1664525u + 1013904223u;
        // Setting the top bit keeps a translucent pixel's alpha within 128 to 255, so no pixel
        // vanishes and each one has to be blended.
        const std::uint32_t alpha = opaque ? 255 : (state >> 24) | 0x80;
        // Colour is premultiplied by alpha, so no channel exceeds it: a raw 200 at alpha 128
        // becomes 200 * 128 / 255 = 100.
        const auto channel = [&](int shift) { return ((state >> shift) & 0xFF) * alpha / 255; };
        pixel = (alpha << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
    }
    return ui::Image::make(width, height, ui::ColorSpace::sRGB, std::move(pixels));
}

// Cells fill row by row in page coordinates, and the block of columns is centred: left is (1440 -
// 7 * 150) / 2 = 195. Item 8 falls in column 1, row 1, at (345, 280). The integer division picks
// the row; the last of the five rows ends at 840, inside the page's 900.
base::Rect cellFrame(int i) {
    const double left = (kWidth - kColumns * kCellWidth) / 2;
    return base::Rect::make(left + (i % kColumns) * kCellWidth, 140 + (i / kColumns) * kCellHeight,
                            kCellWidth, kCellHeight);
}

// Relative to the cell: centred across it, so x runs from 30 to 120, and flush with its top.
base::Rect iconFrame() {
    return base::Rect::make((kCellWidth - kIcon) / 2, 0, kIcon, kIcon);
}

// Also relative to the cell: 8 points under the icon, from y 98 to 114, across the whole cell
// width.
base::Rect nameFrame() {
    return base::Rect::make(0, kIcon + 8, kCellWidth, kNameHeight);
}

struct Scene {
    std::shared_ptr<const ui::Image> backdrop = pattern(2880, 1800, 7, true);
    std::vector<std::shared_ptr<const ui::Image>> icons;
    std::vector<std::shared_ptr<const ui::Image>> shadows;
    std::vector<std::string> names;
    std::shared_ptr<ui::Layer> root = ui::Layer::make();

    Scene() {
        // Two pixels per point of the padded name: (150 + 18) * 2 = 336 by (16 + 18) * 2 = 68.
        // This matches the shadow layer's frame at its contents scale, so a change to the padding
        // must reach both.
        const int shadowWidth = static_cast<int>((kCellWidth + 2 * kShadowPadding) * kScale);
        const int shadowHeight = static_cast<int>((kNameHeight + 2 * kShadowPadding) * kScale);
        for (int i = 0; i < kItems; ++i) {
            icons.push_back(pattern(128, 128, 100 + i, false));
            shadows.push_back(pattern(shadowWidth, shadowHeight, 200 + i, false));
            names.push_back("Application " + std::to_string(i + 1));
        }
        root->setBounds(base::Rect::make(0, 0, kWidth, kHeight));
        root->setAnchorPoint({0, 0});
        auto background = ui::Layer::make();
        background->setFrame(base::Rect::make(0, 0, kWidth, kHeight));
        background->setContents(backdrop);
        background->setContentsGravity(ui::ContentsGravity::resizeAspectFill);
        root->addSublayer(background);
        auto strip = ui::Layer::make();
        strip->setFrame(base::Rect::make(0, 0, kWidth, kHeight));
        root->addSublayer(strip);
        for (int i = 0; i < kItems; ++i) {
            auto content = ui::Layer::make();
            content->setFrame(cellFrame(i));
            auto icon = ui::Layer::make();
            icon->setFrame(iconFrame());
            icon->setContents(icons[static_cast<std::size_t>(i)]);
            icon->setContentsGravity(ui::ContentsGravity::resizeAspect);
            auto shadow = ui::Layer::make();
            shadow->setFrame(nameFrame().insetBy(-kShadowPadding, -kShadowPadding));
            shadow->setContents(shadows[static_cast<std::size_t>(i)]);
            shadow->setContentsScale(kScale);
            auto name = ui::TextLayer::make();
            name->setFrame(nameFrame());
            name->setString(names[static_cast<std::size_t>(i)]);
            name->setFont(ui::Font::system(12, ui::Font::Weight::medium));
            name->setAlignment(ui::TextAlignment::center);
            name->setTruncation(ui::TextTruncation::end);
            name->setContentsScale(kScale);
            // Icon, shadow, name is also the order in which the floor draws them; keep the two
            // alike, or the blending work differs.
            content->addSublayer(icon);
            content->addSublayer(shadow);
            content->addSublayer(name);
            strip->addSublayer(content);
        }
    }
};

QImage target() {
    QImage image(2880, 1800, QImage::Format_ARGB32_Premultiplied);
    // Lets the painters work in points: 1440 × 900 logical units cover the 2880 × 1800 pixels.
    image.setDevicePixelRatio(kScale);
    // 3780 dots per metre * 0.0254 is about 96 dpi. Fixing it keeps text sized in points from
    // following the screen of the machine that runs the benchmark.
    image.setDotsPerMeterX(kDotsPerMeterAt96Dpi);
    image.setDotsPerMeterY(kDotsPerMeterAt96Dpi);
    image.fill(Qt::black);
    return image;
}

void BM_FloorDirectPainting(benchmark::State& state) {
    Scene scene;
    QImage frame = target();
    // The images, strings and font are converted ahead of the loop, so the floor counts painting
    // alone.
    const QImage backdrop = qt::QtImage::wrap(*scene.backdrop);
    std::vector<QImage> icons;
    std::vector<QImage> shadows;
    std::vector<QString> names;
    for (int i = 0; i < kItems; ++i) {
        icons.push_back(qt::QtImage::wrap(*scene.icons[static_cast<std::size_t>(i)]));
        shadows.push_back(qt::QtImage::wrap(*scene.shadows[static_cast<std::size_t>(i)]));
        names.push_back(QString::fromStdString(scene.names[static_cast<std::size_t>(i)]));
    }
    // Same size and weight as the name layers, resolved for the 96 dpi that the target declares.
    const QFont font = qt::toQFont(ui::Font::system(12, ui::Font::Weight::medium), 96);
    for (auto _ : state) {
        // The painter is opened and ended inside the loop here and in the layer benchmark, so both
        // carry that cost. The frame is not cleared between iterations: the opaque backdrop covers
        // it entirely, and the translucent images blend over the same pixels each time.
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, kWidth, kHeight), backdrop);
        painter.setFont(font);
        painter.setPen(Qt::white);
        for (int i = 0; i < kItems; ++i) {
            const base::Rect cell = cellFrame(i);
            // Moves the cell's rectangles to page coordinates, which the sublayers get from their
            // parent in the tree. For item 8 the icon lands at (375, 280) and the name at (345,
            // 378).
            const base::Rect icon = iconFrame().offsetBy(cell.minX(), cell.minY());
            const base::Rect name = nameFrame().offsetBy(cell.minX(), cell.minY());
            const base::Rect shadow = name.insetBy(-kShadowPadding, -kShadowPadding);
            // 128 pixels are stretched over 180 device pixels, so the icons go through smooth
            // scaling, whereas the backdrop and the shadows map one to one.
            painter.drawImage(qt::toQRectF(icon), icons[static_cast<std::size_t>(i)]);
            painter.drawImage(qt::toQRectF(shadow), shadows[static_cast<std::size_t>(i)]);
            painter.drawText(qt::toQRectF(name), Qt::AlignHCenter | Qt::AlignTop,
                             names[static_cast<std::size_t>(i)]);
        }
        painter.end();
        // Marks the pixels as used, so the compiler cannot discard the painting.
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_FloorDirectPainting)->Unit(benchmark::kMillisecond);

void BM_CompositeLayerTree(benchmark::State& state) {
    Scene scene;
    QImage frame = target();
    // Lives across the iterations, so whatever the compositor keeps from one frame can serve the
    // next.
    qt::LayerCompositor compositor;
    for (auto _ : state) {
        QPainter painter(&frame);
        compositor.paint(painter, *scene.root);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_CompositeLayerTree)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora

int main(int argc, char** argv) {
    // Drawing text needs a QGuiApplication, which the library's plain BENCHMARK_MAIN would not
    // create.
    return velmora::bench::runQtBenchmarks(argc, argv);
}
