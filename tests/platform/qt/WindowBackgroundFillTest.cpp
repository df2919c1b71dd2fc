/*
 * Checks that a window's background colour and the layer drawn first over it can become one fill,
 * or that the fill can be left out under an opaque image, without changing a pixel. Some tests
 * render whole windows through LayerCompositor and compare the images exactly; others ask
 * WindowBackgroundFill for its plan and look only at the decision. In a plan, `foldedLayer` is
 * null when nothing is folded, and `color` is empty when no fill is needed. Both kinds build their
 * scene with BackdropWindow and then change it before drawing or planning.
 */
#include "platform/qt/WindowBackgroundFill.h"

#include "platform/qt/LayerCompositor.h"
#include "platform/qt/QtConversions.h"
#include "platform/qt/QtTesting.h"
#include "platform/qt/QtWindowServer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TextLayer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::qt {
namespace {

using base::Rect;

// Whole points at scales 1 and 2 give whole pixels, 60 by 40 and 120 by 80, so the window's edges
// never fall inside a pixel.
constexpr double kWidth = 60;
constexpr double kHeight = 40;

// A window whose content view holds a backdrop layer and, above it, a small red square.
struct BackdropWindow {
    explicit BackdropWindow(QtWindowServer& server)
        : window(server, Rect::make(0, 0, kWidth, kHeight), 0) {
        backdrop->setFrame(Rect::make(0, 0, kWidth, kHeight));
        square->setFrame(Rect::make(10, 10, 8, 8));
        square->setBackgroundColor(ui::Color::rgb(1, 0, 0));
        // The order matters: the backdrop goes in before the square, so at equal z positions it is
        // drawn first and is the candidate for folding.
        window.contentView()->layer().addSublayer(backdrop);
        window.contentView()->layer().addSublayer(square);
    }

    // Draws one frame into a new image. The device pixel ratio lets the scene stay in points while
    // the image has `scale` times as many pixels each way. The black start is the same in every
    // frame, so areas left unpainted compare predictably.
    QImage render(QImage::Format format, double scale) {
        QImage image(static_cast<int>(kWidth * scale), static_cast<int>(kHeight * scale), format);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::black);
        QPainter painter(&image);
        compositor.paintWindow(painter, window);
        painter.end();
        return image;
    }

    ui::Window window;
    std::shared_ptr<ui::Layer> backdrop = ui::Layer::make();
    std::shared_ptr<ui::Layer> square = ui::Layer::make();
    // Kept across calls of `render`, so a later frame can use what an earlier one prepared. A new
    // BackdropWindow starts without any of it.
    LayerCompositor compositor;
};

// What drawing the background, the backdrop and the square one after another leaves.
QImage drawnOneByOne(QImage::Format format, double scale, const ui::Color& background,
                     const ui::Color& backdrop, double backdropOpacity) {
    QImage image(static_cast<int>(kWidth * scale), static_cast<int>(kHeight * scale), format);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::black);
    QPainter painter(&image);
    // Source mode replaces the black, alpha included, so a translucent background is stored as it
    // is and not blended with black. The backdrop and the square then need SourceOver to blend on
    // top.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRectF(0, 0, kWidth, kHeight), toQColor(background));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The painter's opacity multiplies the colour's alpha: 0.6 at opacity 0.5 covers as 0.3. It
    // must go back to 1 before the square, which is opaque.
    painter.setOpacity(backdropOpacity);
    painter.fillRect(QRectF(0, 0, kWidth, kHeight), toQColor(backdrop));
    painter.setOpacity(1);
    painter.fillRect(QRectF(10, 10, 8, 8), Qt::red);
    return image;
}

// A picture of `width` by `height` pixels in shades that vary, opaque but for its middle pixel
// where `translucentPixel` asks.
std::shared_ptr<const ui::Image> picture(int width, int height, bool translucentPixel) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
    for (int i = 0; i < width * height; ++i) {
        const auto shade = static_cast<std::uint32_t>((i * 37) % 256);
        // Steps of 37 modulo 256 keep neighbouring pixels different. Pixel 7 gives 259 % 256 = 3,
        // so red is 3, green 252 and blue 90, or 0xFF03FC5A.
        pixels[static_cast<std::size_t>(i)] = 0xFF000000u | (shade << 16) | (255 - shade) << 8 | 90;
    }
    if (translucentPixel) {
        // For 48 by 24 pixels this is index 12 * 48 + 24 = 600. One pixel of alpha 0x80 among 1152
        // is enough to make the picture no longer opaque.
        pixels[static_cast<std::size_t>(height / 2 * width + width / 2)] = 0x80404040u;
    }
    return ui::Image::make(width, height, ui::ColorSpace::sRGB, std::move(pixels));
}

class WindowBackgroundFillTest : public ::testing::Test {
protected:
    // Must stay above `server`, which is constructed from it; members are initialised in the order
    // they are declared.
    testing::FixedClock clock;
    QtWindowServer server{clock};
};

// Compares for equality with no tolerance, so a blend that rounds differently from two successive
// fills fails even by one level in one channel.
TEST_F(WindowBackgroundFillTest,
       OneFillLeavesExactlyThePixelsOfTheBackgroundAndBackdropDrawnInTurn) {
    struct Case {
        std::string name;
        ui::Color background;
        ui::Color backdrop;
        double opacity;
    };
    const Case cases[] = {
        {"translucent over opaque", ui::Color::white(0.93), ui::Color::white(0.1, 0.35), 1},
        {"tinted at half opacity", ui::Color::rgb(0.2, 0.4, 0.9),
         ui::Color::rgb(0.7, 0.1, 0.3, 0.6), 0.5},
        {"translucent over clear", ui::Color::white(0, 0), ui::Color::white(0.1, 0.35), 1},
        {"translucent over translucent", ui::Color::white(0.5, 0.5), ui::Color::white(0.1, 0.35),
         1},
        {"opaque over anything", ui::Color::white(0.5, 0.5), ui::Color::rgb(0.1, 0.6, 0.2), 1},
    };
    for (const Case& c : cases) {
        for (const QImage::Format format :
             {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
            for (const double scale : {1.0, 2.0}) {
                // Each format and scale gets its own window and compositor, so the first render
                // cannot draw on a blend kept from another combination.
                BackdropWindow subject(server);
                subject.window.setBackgroundColor(c.background);
                subject.backdrop->setBackgroundColor(c.backdrop);
                subject.backdrop->setOpacity(c.opacity);
                const QImage expected =
                    drawnOneByOne(format, scale, c.background, c.backdrop, c.opacity);
                EXPECT_EQ(subject.render(format, scale), expected)
                    << c.name << " format " << format << " scale " << scale;
                // A second frame reuses the blend it found.
                EXPECT_EQ(subject.render(format, scale), expected) << c.name;
            }
        }
    }
}

// A fold is right only if the layer's fill covers the same pixels as the background and nothing is
// drawn between them. Each case but the plain one and the filled text layer breaks such a
// condition or adds something a flat fill cannot show.
TEST_F(WindowBackgroundFillTest, FoldsOnlyAPlainFillOfExactlyTheWindowDrawnFirst) {
    struct Case {
        std::string name;
        // Runs after both colours are set, so a case changes just what it is about.
        std::function<void(BackdropWindow&)> arrange;
        bool folds;
    };
    // The frames near the window's size show that the match must be exact: one point short leaves
    // a bare column, yet a frame from -1 to 60, which covers everything, is refused too. An x of
    // 0.25 is a quarter pixel at scale 1 and half a pixel at scale 2. Hiding or raising the
    // backdrop makes the small square the first layer drawn.
    const Case cases[] = {
        {"backdrop over the whole window", [](BackdropWindow&) {}, true},
        {"a point short",
         [](BackdropWindow& w) { w.backdrop->setFrame(Rect::make(0, 0, kWidth - 1, kHeight)); },
         false},
        {"beyond the window",
         [](BackdropWindow& w) { w.backdrop->setFrame(Rect::make(-1, 0, kWidth + 1, kHeight)); },
         false},
        {"off a pixel boundary",
         [](BackdropWindow& w) { w.backdrop->setFrame(Rect::make(0.25, 0, kWidth, kHeight)); },
         false},
        {"rounded", [](BackdropWindow& w) { w.backdrop->setCornerRadius(4); }, false},
        {"with a shadow",
         [](BackdropWindow& w) {
             w.backdrop->setShadowOpacity(0.5);
             w.backdrop->setShadowColor(ui::Color::white(0));
         },
         false},
        {"hidden", [](BackdropWindow& w) { w.backdrop->setHidden(true); }, false},
        {"drawn above another layer", [](BackdropWindow& w) { w.backdrop->setZPosition(1); },
         false},
        {"under a clipping root",
         [](BackdropWindow& w) { w.window.contentView()->layer().setMasksToBounds(true); }, false},
        {"a text layer's own fill",
         [](BackdropWindow& w) {
             auto text = std::make_shared<ui::TextLayer>();
             text->setFrame(Rect::make(0, 0, kWidth, kHeight));
             text->setBackgroundColor(ui::Color::white(0.1, 0.35));
             text->setString("x");
             // Index 0 puts the text below the backdrop, so its own fill is the one that meets the
             // background.
             w.window.contentView()->layer().insertSublayer(text, 0);
         },
         true},
        {"a text layer drawn first without a fill",
         [](BackdropWindow& w) {
             auto text = std::make_shared<ui::TextLayer>();
             text->setFrame(Rect::make(0, 0, kWidth, kHeight));
             text->setString("x");
             // The glyph now lies between the background and the backdrop. Folding the backdrop
             // down past it would leave the text on top of a fill that should cover it.
             w.window.contentView()->layer().insertSublayer(text, 0);
         },
         false},
    };
    for (const Case& c : cases) {
        BackdropWindow subject(server);
        subject.window.setBackgroundColor(ui::Color::white(0.93));
        subject.backdrop->setBackgroundColor(ui::Color::white(0.1, 0.35));
        c.arrange(subject);
        for (const double scale : {1.0, 2.0}) {
            QImage image(static_cast<int>(kWidth * scale), static_cast<int>(kHeight * scale),
                         QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(scale);
            QPainter painter(&image);
            // A new object for each scale, so no decision carries over from the other one.
            WindowBackgroundFill fill;
            const WindowBackgroundFill::Plan plan = fill.plan(painter, subject.window, true);
            EXPECT_EQ(plan.foldedLayer != nullptr, c.folds) << c.name << " scale " << scale;
        }
    }
}

// Red and blue backgrounds reveal whether the fill matters: frames that agree show nothing of it,
// and frames that differ let it through. The comparison works both ways, so a fill wrongly left
// out fails as well, because both frames would then show the same black.
TEST_F(WindowBackgroundFillTest, AnOpaqueImageOverTheWholeWindowLeavesTheFillOutAndThePixelsAlike) {
    struct Case {
        std::string name;
        ui::ContentsGravity gravity;
        bool translucentPixel;
        bool fills; // after the first frame, which reads the image
    };
    // The picture is 48 by 24 in a window of 60 by 40. Aspect fill scales by 40 / 24 to 80 by 40
    // and covers the window; aspect fit scales by 60 / 48 to 60 by 30 and leaves 10 points of
    // height to the background. The translucent pixel is in the middle, so the cropping of aspect
    // fill keeps it in view.
    const Case cases[] = {
        {"filling the window", ui::ContentsGravity::resizeAspectFill, false, false},
        {"stretched over it", ui::ContentsGravity::resize, false, false},
        {"with bars beside it", ui::ContentsGravity::resizeAspect, false, true},
        {"with a translucent pixel", ui::ContentsGravity::resizeAspectFill, true, true},
    };
    for (const Case& c : cases) {
        for (const double scale : {1.0, 2.0}) {
            // The same picture over two backgrounds, three frames each: the first draws it
            // scaled, the second makes a scaled copy, the third copies that.
            std::vector<QImage> frames[2];
            for (int background = 0; background < 2; ++background) {
                BackdropWindow subject(server);
                subject.window.setBackgroundColor(background == 0 ? ui::Color::rgb(1, 0, 0)
                                                                  : ui::Color::rgb(0, 0, 1));
                subject.backdrop->setContents(picture(48, 24, c.translucentPixel));
                subject.backdrop->setContentsGravity(c.gravity);
                for (int frame = 0; frame < 3; ++frame) {
                    frames[background].push_back(
                        subject.render(QImage::Format_ARGB32_Premultiplied, scale));
                }
                QImage image(static_cast<int>(kWidth * scale), static_cast<int>(kHeight * scale),
                             QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(scale);
                QPainter painter(&image);
                WindowBackgroundFill fill;
                // Asked only after the three renders, since the fill can be dropped only once a
                // frame has read the image and found it opaque.
                EXPECT_EQ(fill.plan(painter, subject.window, true).color.has_value(), c.fills)
                    << c.name << " scale " << scale;
            }
            for (int frame = 0; frame < 3; ++frame) {
                EXPECT_EQ(frames[0][frame] == frames[1][frame], !c.fills)
                    << c.name << " scale " << scale << " frame " << frame;
            }
        }
    }
}

// At painter opacity 0.5 the two fills leave 0.5 * (1 - 0.175) = 0.4125 of what was below, but one
// folded opaque fill would leave 0.5, so folding would change the picture.
TEST_F(WindowBackgroundFillTest, APainterOfItsOwnOpacityOrAnotherDeviceKeepsTheTwoFills) {
    BackdropWindow subject(server);
    subject.window.setBackgroundColor(ui::Color::white(0.93));
    subject.backdrop->setBackgroundColor(ui::Color::white(0.1, 0.35));
    WindowBackgroundFill fill;

    QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter faded(&image);
    faded.setOpacity(0.5);
    EXPECT_EQ(fill.plan(faded, subject.window, true).foldedLayer, nullptr);
    faded.end();

    // A 16-bit format, unlike the two 32-bit ones whose pixels are compared above.
    QImage indexed(60, 40, QImage::Format_RGB16);
    QPainter other(&indexed);
    const WindowBackgroundFill::Plan plan = fill.plan(other, subject.window, true);
    EXPECT_EQ(plan.foldedLayer, nullptr);
    // The colour must be the window's own, not blended with the backdrop, because the backdrop is
    // still to be drawn over it.
    EXPECT_EQ(plan.color, std::optional<QColor>(toQColor(ui::Color::white(0.93))));
}

} // namespace
} // namespace velmora::qt
