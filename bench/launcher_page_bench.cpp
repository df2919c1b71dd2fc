// One frame of a full launcher page at 2880 × 1800 pixels (1440 × 900 points at scale 2), made
// of the launcher's own views: a blurred backdrop, 35 item views with their names and baked name
// shadows, the search capsule with its placeholder and three page dots, composited from the
// window's layer tree; beside one QPainter pass that draws the same images, texts and shapes
// directly (the floor), in the same run. Every image is drawn pixel for pixel, so the floor
// draws without smoothing.
#include "QtBenchmarkMain.h"

#include "base/Clock.h"
#include "platform/qt/LayerCompositor.h"
#include "platform/qt/QtConversions.h"
#include "platform/qt/QtImage.h"
#include "platform/qt/QtWindowServer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextLayer.h"
#include "platform/ui/Window.h"
#include "presentation/scene/GridLayoutEngine.h"
#include "presentation/views/LauncherItemView.h"
#include "presentation/views/PageDotView.h"
#include "presentation/views/PassThroughView.h"
#include "presentation/views/SceneRasterCache.h"
#include "presentation/views/SearchFieldChromeView.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora {
namespace {

using presentation::GridLayoutEngine;

constexpr double kScale = 2;
constexpr base::Size kScreen{1440, 900};
constexpr int kItems = 35;
constexpr int kPages = 3;
constexpr int kDotsPerMeterAt96Dpi = 3780;

// Time stands still at zero, so whatever the window server times from this clock sees no time
// pass, and each frame is composited from the same state.
class StillClock final : public base::UptimeClock {
public:
    double now() const override { return 0; }
};

// Smoothly varying pixels, as a blurred desktop picture has.
std::shared_ptr<const ui::Image> blurredBackdrop(int width, int height) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                      static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width;
            const double v = double(y) / height;
            // The offsets and amplitudes keep the channels within a byte: red 10 to 130, green 40
            // to 120, blue 90 to 190. A value above 255 would spill into the neighbouring channel
            // in the shifts below, and a negative one has no defined conversion to unsigned.
            const auto r = static_cast<std::uint32_t>(70 + 60 * std::sin(3 * u + v));
            const auto g = static_cast<std::uint32_t>(80 + 40 * std::cos(2 * v - u));
            const auto b = static_cast<std::uint32_t>(140 + 50 * std::sin(u * v * 5));
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    return ui::Image::make(width, height, ui::ColorSpace::sRGB, std::move(pixels));
}

// An icon of varying pixels with transparent rounded corners, at the pixel size it is shown at
// (the icon cache draws icons at that size).
std::shared_ptr<const ui::Image> icon(int side, std::uint32_t seed) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) *
                                      static_cast<std::size_t>(side));
    // The generator steps once for each pixel, corners included, and wraps modulo 2^32, so the
    // seed alone fixes the picture and every run draws the same one.
    std::uint32_t state = seed;
    const double radius = 0.225 * side;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            state = state * 1664525u + 1013904223u;
            // Distance from the pixel to the nearest corner circle's centre, per axis, and zero
            // between the centres. With side 40 the radius is 9: pixel (0, 0) has dx = dy = 9, and
            // 162 > 81 leaves it transparent; pixel (0, 20) has dx = 9, dy = 0, and 81 <= 81 keeps
            // the straight edge filled.
            const double dx = std::max({radius - x, x - (side - 1 - radius), 0.0});
            const double dy = std::max({radius - y, y - (side - 1 - radius), 0.0});
            const bool inside = dx * dx + dy * dy <= radius * radius;
            // The shift drops the lowest eight bits, which repeat after short periods in a
            // generator of this kind. Outside the corners' arcs all four channels are zero, which
            // also holds as a premultiplied value.
            const std::uint32_t value = inside ? (0xFF000000u | (state >> 8)) : 0;
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(side) +
                   static_cast<std::size_t>(x)] = value;
        }
    }
    return ui::Image::make(side, side, ui::ColorSpace::sRGB, std::move(pixels));
}

QImage target() {
    QImage image(static_cast<int>(kScreen.width * kScale),
                 static_cast<int>(kScreen.height * kScale), QImage::Format_ARGB32_Premultiplied);
    // The image has 2880 × 1800 pixels, but with this ratio a painter on it works in points, so
    // both benchmarks can use the layout's 1440 × 900 coordinates unchanged.
    image.setDevicePixelRatio(kScale);
    image.setDotsPerMeterX(kDotsPerMeterAt96Dpi);
    image.setDotsPerMeterY(kDotsPerMeterAt96Dpi);
    // A new QImage holds uninitialised pixels; the fill gives the first frame a defined ground.
    image.fill(Qt::black);
    return image;
}

// The launcher page as the view controller builds it.
struct Page {
    // The order of the members matters: the server takes the clock, and the window and the cache
    // take things from the server. Members are built in this order and destroyed in reverse, so
    // each one outlives those that refer to it.
    StillClock clock;
    qt::QtWindowServer server{clock};
    ui::Window window{server, base::Rect{{}, kScreen}, 0};
    std::shared_ptr<ui::View> root = std::make_shared<ui::View>(base::Rect{{}, kScreen}, true);
    std::shared_ptr<ui::Layer> background = ui::Layer::make();
    std::shared_ptr<presentation::PassThroughView> strip =
        std::make_shared<presentation::PassThroughView>(base::Rect{{}, kScreen});
    std::shared_ptr<presentation::SearchFieldChromeView> chrome =
        std::make_shared<presentation::SearchFieldChromeView>(
            presentation::VisualProfile::defaultProfile());
    std::shared_ptr<ui::TextField> search = std::make_shared<ui::TextField>();
    presentation::SceneRasterCache cache{server.imageRenderer()};
    GridLayoutEngine::Layout layout = GridLayoutEngine().layout(kScreen, kPages);
    // The size is kScreen times kScale written out. Change it together with them, or the aspect
    // fill has to scale the picture and the frame no longer measures a pixel-for-pixel draw.
    std::shared_ptr<const ui::Image> backdrop = blurredBackdrop(2880, 1800);
    std::vector<std::shared_ptr<presentation::LauncherItemView>> items;
    std::vector<std::shared_ptr<presentation::PageDotView>> dots;

    Page() {
        window.setContentView(root);
        background->setFrame(root->bounds());
        background->setContents(backdrop);
        background->setContentsGravity(ui::ContentsGravity::resizeAspectFill);
        // Index 0 keeps the backdrop beneath the layers of the views added to the root afterwards.
        root->layer().insertSublayer(background, 0);
        root->addSubview(strip);
        // Points to device pixels, rounded: a side of 64 points gives a 128 pixel icon, which
        // needs no scaling when drawn.
        const int iconPixels = static_cast<int>(std::lround(layout.iconSide() * kScale));
        for (int i = 0; i < kItems; ++i) {
            auto view = std::make_shared<presentation::LauncherItemView>(
                core::LayoutItem::app("bundle:bench." + std::to_string(i)), server);
            // Seeds 100 to 134 give each item a picture of its own, so no two icons can share one
            // image.
            view->configure("Application " + std::to_string(i + 1),
                            icon(iconPixels, 100 + static_cast<std::uint32_t>(i)), layout, &cache,
                            ui::ColorSpace::sRGB);
            view->setFrame(layout.cellFrame(i));
            strip->addSubview(view);
            items.push_back(view);
        }
        cache.finishRender(false);
        chrome->setFrame(layout.searchFieldFrame);
        // The field is centred in the capsule and at most 22 points high: in a capsule of 40
        // points it starts at (40 - 22) / 2 = 9. A capsule lower than 22 is filled from top to
        // bottom.
        const double h = std::min(chrome->frame().height(), 22.0);
        search->setFrame(base::Rect::make(10, (chrome->frame().height() - h) / 2,
                                          chrome->frame().width() - 20, h));
        search->setPlaceholder("Search");
        search->setFont(ui::Font::system(14));
        chrome->addSubview(search);
        root->addSubview(chrome);
        for (int i = 0; i < kPages; ++i) {
            auto dot = std::make_shared<presentation::PageDotView>(
                i, layout.pageDotFrames[static_cast<std::size_t>(i)]);
            dot->setCurrent(i == 0);
            root->addSubview(dot);
            dots.push_back(dot);
        }
    }
};

// Builds the same Page but never composites its window; it only reads images, texts and frames
// from it. All of that is gathered before the loop, so the timing covers the painting alone.
void BM_FloorDirectPainting(benchmark::State& state) {
    Page page;
    QImage frame = target();
    const QImage backdrop = qt::QtImage::wrap(*page.backdrop);
    struct Tile {
        QImage icon;
        QRectF iconRect;
        QImage shadow;
        QRectF shadowRect;
        QString name;
        QRectF nameRect;
    };
    std::vector<Tile> tiles;
    for (const auto& view : page.items) {
        const base::Rect cell = view->frame();
        // Item rectangles are relative to their cell; adding the cell's origin puts them on the
        // surface. The strip starts at the screen's origin and adds no offset. A rectangle at (20,
        // 8) in a cell at (200, 100) lands at (220, 108).
        auto onSurface = [&](base::Rect r) {
            return qt::toQRectF(r.offsetBy(cell.minX(), cell.minY()));
        };
        // Relies on the Page constructor having configured and framed the items, since the icon
        // and shadow contents are dereferenced here.
        tiles.push_back(Tile{qt::QtImage::wrap(*view->iconLayer().contents()),
                             onSurface(view->iconRect()),
                             qt::QtImage::wrap(*view->nameShadowLayer().contents()),
                             onSurface(view->nameShadowLayer().frame()),
                             QString::fromStdString(view->nameLayer().string()),
                             onSurface(view->nameLayer().frame())});
    }
    const QFont nameFont = qt::toQFont(page.items.front()->nameLayer().font(), 96);
    const QFont searchFont = qt::toQFont(ui::Font::system(14), 96);
    const QRectF capsule = qt::toQRectF(page.layout.searchFieldFrame);
    const double radius = page.chrome->cornerRadius();
    for (auto _ : state) {
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The backdrop is opaque and covers the whole frame, so nothing of the previous iteration
        // shows through and no clearing is needed.
        painter.drawImage(QRectF(0, 0, kScreen.width, kScreen.height), backdrop);
        painter.setFont(nameFont);
        painter.setPen(Qt::white);
        // The shadow goes down before the name, so the text lies on top of it.
        for (const Tile& tile : tiles) {
            painter.drawImage(tile.iconRect, tile.icon);
            painter.drawImage(tile.shadowRect, tile.shadow);
            painter.drawText(tile.nameRect, Qt::AlignHCenter | Qt::AlignTop, tile.name);
        }
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.28f), 1));
        painter.setBrush(QColor::fromRgbF(0.55f, 0.55f, 0.55f, 0.16f));
        // The one-point pen is centred on the path, so an inset of half a point keeps the stroke
        // inside the capsule; the radius shrinks by the same half to keep the outer curve.
        painter.drawRoundedRect(capsule.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
        painter.setFont(searchFont);
        painter.setPen(QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.6f));
        // The insets repeat the text field's place in Page: 10 at the sides, and 9 at the top for
        // a capsule 40 points high.
        painter.drawText(capsule.adjusted(10, 9, -10, -9), Qt::AlignLeft | Qt::AlignTop, "Search");
        // Without this the placeholder's pen would outline the dots.
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < kPages; ++i) {
            painter.setBrush(QColor::fromRgbF(1, 1, 1, i == 0 ? 1 : 0.35f));
            painter.drawEllipse(
                qt::toQRectF(page.layout.pageDotFrames[static_cast<std::size_t>(i)]));
        }
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_FloorDirectPainting)->Unit(benchmark::kMillisecond);

// The compositor lives across iterations, so it can reuse what it keeps between frames, while the
// painter is made anew each time, as in the floor.
void BM_CompositeLauncherPage(benchmark::State& state) {
    Page page;
    QImage frame = target();
    qt::LayerCompositor compositor;
    for (auto _ : state) {
        QPainter painter(&frame);
        compositor.paintWindow(painter, page.window);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_CompositeLauncherPage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora

// Painting text in Qt needs a QGuiApplication, which BENCHMARK_MAIN() does not create.
int main(int argc, char** argv) {
    return velmora::bench::runQtBenchmarks(argc, argv);
}
