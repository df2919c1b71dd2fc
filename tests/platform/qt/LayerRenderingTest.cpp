/*
 * Renders layers with contents, text, shadows, transforms, animations and masks, and compares
 * chosen pixels with positions worked out from their frames. The fixture hangs every layer on one
 * flipped view in a white window, so layer coordinates equal image points. Its manual clock feeds
 * both the animator and the server, which lets a test stop an animation at an exact moment. The
 * last two tests use the image renderer and the image decoder directly, without a window.
 */
#include "platform/qt/LayerCompositor.h"
#include "platform/qt/QtImageDecoder.h"
#include "platform/qt/QtImageRenderer.h"
#include "platform/qt/QtTesting.h"
#include "platform/qt/QtWindowServer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/BasicAnimation.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ManualMediaClock.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/TextLayer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::qt {
namespace {

using base::Rect;
using testing::inkPixels;
using testing::pixelAt;

const QColor kWhite(255, 255, 255);

// The pixel value has alpha in its top byte, then red, green and blue: 0xFFFF0000 is opaque red.
std::shared_ptr<const ui::Image> solid(int w, int h, std::uint32_t argb) {
    return ui::Image::make(w, h, ui::ColorSpace::sRGB,
                           std::vector<std::uint32_t>(static_cast<std::size_t>(w * h), argb));
}

// A white window whose content is one flipped view to hang layers on.
class LayerRenderingTest : public ::testing::Test {
protected:
    LayerRenderingTest() {
        window.setBackgroundColor(ui::Color::white(1));
        window.contentView()->addSubview(surface);
    }
    // Layers are drawn in the order they were added, later ones on top.
    void add(const std::shared_ptr<ui::Layer>& layer) { surface->layer().addSublayer(layer); }
    QImage render(double scale = 1) { return QtWindowServer::renderToImage(window, scale); }

    // Declared first because the animator and the server are both built on it, and the window in
    // turn on the server.
    ui::ManualMediaClock clock;
    ui::Animator animator{clock};
    QtWindowServer server{clock};
    ui::Window window{server, Rect::make(0, 0, 200, 120), 0};
    std::shared_ptr<ui::View> surface =
        std::make_shared<ui::View>(Rect::make(0, 0, 200, 120), true);
};

TEST_F(LayerRenderingTest, ContentsFillTheirRectangleByGravityAtEveryScale) {
    auto stretched = ui::Layer::make();
    stretched->setFrame(Rect::make(10, 10, 40, 20));
    stretched->setContents(solid(4, 4, 0xFFFF0000));
    auto fitted = ui::Layer::make();
    fitted->setFrame(Rect::make(60, 10, 40, 20)); // a square image fits as 20 × 20 in the middle
    fitted->setContentsGravity(ui::ContentsGravity::resizeAspect);
    fitted->setContents(solid(8, 8, 0xFF0000FF));
    add(stretched);
    add(fitted);
    for (const double scale : {1.0, 2.0}) {
        // Twice: the second frame draws from the scaled copy the first one asked for.
        for (int frame = 0; frame < 2; ++frame) {
            const QImage image = render(scale);
            // The stretched image fills x 10 to 50 and y 10 to 30, so the two red probes sit near
            // opposite corners. The fitted one covers only x 70 to 90, so x 65 lies inside its
            // frame but beside the image.
            EXPECT_EQ(pixelAt(image, 11, 11, scale), QColor(255, 0, 0)) << scale;
            EXPECT_EQ(pixelAt(image, 48, 28, scale), QColor(255, 0, 0)) << scale;
            EXPECT_EQ(pixelAt(image, 52, 20, scale), kWhite) << scale;
            EXPECT_EQ(pixelAt(image, 80, 20, scale), QColor(0, 0, 255)) << scale;
            EXPECT_EQ(pixelAt(image, 65, 20, scale), kWhite) << scale;
            EXPECT_EQ(pixelAt(image, 80, 35, scale), kWhite) << scale;
        }
    }
}

TEST_F(LayerRenderingTest, TextInksOnlyItsRectangle) {
    auto name = ui::TextLayer::make();
    name->setFrame(Rect::make(20, 40, 120, 20));
    name->setString("Atlas Maps");
    name->setForegroundColor(ui::Color::white(0));
    name->setAlignment(ui::TextAlignment::center);
    add(name);
    for (int frame = 0; frame < 2; ++frame) { // the second from the cached layout
        const QImage image = render(2);
        // The ink must lie in the text's own rectangle, y 40 to 60. The checks above and below it
        // leave a point free at each edge.
        EXPECT_GT(inkPixels(image, QRectF(20, 40, 120, 20), kWhite, 2), 50);
        EXPECT_EQ(inkPixels(image, QRectF(0, 0, 200, 39), kWhite, 2), 0);
        EXPECT_EQ(inkPixels(image, QRectF(0, 61, 200, 59), kWhite, 2), 0);
        // Centred: nothing at the far ends of the line box.
        EXPECT_EQ(inkPixels(image, QRectF(20, 40, 10, 20), kWhite, 2), 0);
        EXPECT_EQ(inkPixels(image, QRectF(130, 40, 10, 20), kWhite, 2), 0);
    }
}

TEST_F(LayerRenderingTest, AShadowFallsOutsideTheLayerByItsOffset) {
    // Both ways of giving the shadow its shape, from the layer itself or from an equal path, must
    // pass the same probes.
    for (const bool withPath : {false, true}) {
        auto caster = ui::Layer::make();
        caster->setFrame(Rect::make(60, 30, 40, 40));
        caster->setBackgroundColor(ui::Color::rgb(0, 0, 1));
        caster->setShadowOpacity(1);
        caster->setShadowRadius(4);
        caster->setShadowOffset(base::Size{0, 8}); // below, in layer space
        if (withPath) {
            caster->setShadowPath(ui::Path::rect(Rect::make(0, 0, 40, 40)));
        }
        add(caster);
        // The layer covers y 30 to 70, and the offset moves its shadow to 38 to 78 before
        // blurring. So 74 is in shadow, while 27 and 100 lie 11 and 22 points outside.
        const QImage image = render();
        EXPECT_LT(pixelAt(image, 80, 74).red(), 200) << withPath; // just below the layer
        EXPECT_EQ(pixelAt(image, 80, 27), kWhite) << withPath;    // above it the offset lifts it
        EXPECT_EQ(pixelAt(image, 80, 100), kWhite) << withPath;   // beyond the blur
        EXPECT_EQ(pixelAt(image, 80, 50), QColor(0, 0, 255)) << withPath; // the layer on top
        // Taken away so that the next round is not drawn over this caster and its shadow.
        caster->removeFromSuperlayer();
    }
}

TEST_F(LayerRenderingTest, TransformsMoveAndScalePixelsAboutTheAnchor) {
    auto moved = ui::Layer::make();
    moved->setFrame(Rect::make(10, 10, 20, 20));
    moved->setBackgroundColor(ui::Color::rgb(1, 0, 0));
    // Moves the square from x 10–30 to 60–80, so (70, 20) is red and its old place at (20, 20) is
    // white.
    moved->setTransform(ui::Transform3D::makeTranslation(50, 0));
    auto grown = ui::Layer::make();
    grown->setFrame(Rect::make(130, 50, 20, 20)); // centre (140, 60)
    grown->setBackgroundColor(ui::Color::rgb(0, 1, 0));
    // Scaling about the centre (140, 60) doubles 20 points to 40, covering x 120 to 160 and y 40
    // to 80. The green probes are two points inside opposite corners, and x 118 is two points
    // outside.
    grown->setTransform(ui::Transform3D::makeScale(2, 2));
    add(moved);
    add(grown);
    const QImage image = render();
    EXPECT_EQ(pixelAt(image, 20, 20), kWhite);
    EXPECT_EQ(pixelAt(image, 70, 20), QColor(255, 0, 0));
    EXPECT_EQ(pixelAt(image, 122, 42), QColor(0, 255, 0));
    EXPECT_EQ(pixelAt(image, 158, 78), QColor(0, 255, 0));
    EXPECT_EQ(pixelAt(image, 118, 60), kWhite);
}

TEST_F(LayerRenderingTest, WindowsShowPresentationValuesWhileAnimationsRun) {
    auto dot = ui::Layer::make();
    dot->setFrame(Rect::make(0, 50, 20, 20));
    dot->setBackgroundColor(ui::Color::rgb(1, 0, 0));
    add(dot);
    // The position is the centre, so the dot's model value jumps from (10, 60) to (170, 60).
    dot->setPosition(base::Point{170, 60}); // not yet drawn: no implicit animation
    ui::BasicAnimation slide("position");
    // Only the start is given, so the slide ends at the model's position, 170. Halfway in time the
    // centre is near (10 + 170) / 2 = 90.
    slide.setFromValue(base::Point{10, 60});
    slide.setDuration(1);
    dot->addAnimation(slide, "slide");
    clock.advance(0.5);
    // The clock has to be advanced first, as the step applies the time the clock shows.
    animator.step();
    const QImage halfway = render();
    EXPECT_EQ(pixelAt(halfway, 90, 60), QColor(255, 0, 0));
    // The model is already at 170, so white here shows that the window draws the animated value
    // instead.
    EXPECT_EQ(pixelAt(halfway, 170, 60), kWhite);
    // The total is now 1.5 against a duration of 1, so the slide is over and the model's position
    // is drawn.
    clock.advance(1);
    animator.step();
    EXPECT_EQ(pixelAt(render(), 170, 60), QColor(255, 0, 0));
}

TEST_F(LayerRenderingTest, MasksLimitALayerAndItsSublayersToTheirCoverage) {
    // A filled shape mask clips: a circle leaves the square's corners out.
    auto clipped = ui::Layer::make();
    clipped->setFrame(Rect::make(10, 10, 60, 60));
    clipped->setBackgroundColor(ui::Color::rgb(1, 0, 0));
    auto circle = ui::ShapeLayer::make();
    circle->setFrame(Rect::make(0, 0, 60, 60));
    // The circle's centre is at (40, 40) in the window with radius 30. The probe (12, 12) is about
    // 39.6 away, inside the square but outside the circle.
    circle->setPath(ui::Path::ellipse(Rect::make(0, 0, 60, 60)));
    clipped->setMask(circle);
    // A stroked mask composites: a gradient shows only along a one-point-wide... outline.
    auto rim = ui::GradientLayer::make();
    rim->setFrame(Rect::make(100, 10, 80, 60));
    // Both stops are the same blue, so the expected colour does not depend on where the gradient
    // is probed.
    rim->setColors({ui::Color::rgb(0, 0, 1), ui::Color::rgb(0, 0, 1)});
    auto outline = ui::ShapeLayer::make();
    outline->setFrame(Rect::make(0, 0, 80, 60));
    // Inset by half the line width of 4, so the stroke covers the outer four points of the frame.
    // At the top that is y 10 to 14 in the window, with the probe at 12 in its middle.
    outline->setPath(ui::Path::roundedRect(Rect::make(2, 2, 76, 56), 8));
    // Without a fill the inside has no coverage, which keeps the rim's centre white.
    outline->setFillColor(std::nullopt);
    // This is black, yet the blue shows through it: a mask works by its coverage, not by its
    // brightness.
    outline->setStrokeColor(ui::Color::white(0));
    outline->setLineWidth(4);
    rim->setMask(outline);
    add(clipped);
    add(rim);
    const QImage image = render(2);
    EXPECT_EQ(pixelAt(image, 40, 40, 2), QColor(255, 0, 0));
    EXPECT_EQ(pixelAt(image, 12, 12, 2), kWhite);
    EXPECT_EQ(pixelAt(image, 140, 12, 2), QColor(0, 0, 255)); // on the outline
    EXPECT_EQ(pixelAt(image, 140, 40, 2), kWhite);            // inside it
}

TEST(QtImageRendererTest, RendersModelValuesAndKeepsImagesAlreadyInTheSpace) {
    const QtImageRenderer renderer;
    auto root = ui::Layer::make();
    root->setBounds(Rect::make(0, 0, 30, 20));
    auto half = ui::Layer::make();
    half->setFrame(Rect::make(0, 0, 15, 20));
    half->setBackgroundColor(ui::Color::rgb(0, 1, 0));
    root->addSublayer(half);
    // 30 × 20 points at scale 2 fill the 60 × 40 pixels. The green half ends at pixel column 30,
    // so column 10 is opaque and column 50 stays transparent.
    const auto image = renderer.render(*root, 60, 40, 2, ui::ColorSpace::sRGB);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 60);
    EXPECT_EQ(image->alphaAt(10, 10), 255);
    EXPECT_EQ(image->alphaAt(50, 10), 0);
    EXPECT_EQ(image->pixel(10, 10), 0xFF00FF00u);
    // A width of zero yields no image.
    EXPECT_FALSE(renderer.render(*root, 0, 40, 2, ui::ColorSpace::sRGB));

    // Pointers are compared: an image already in the wanted space comes back as the same object,
    // without a copy.
    EXPECT_EQ(renderer.colorMatched(image, ui::ColorSpace::sRGB), image);
    const auto device = renderer.colorMatched(image, ui::ColorSpace::deviceRGB);
    ASSERT_TRUE(device);
    EXPECT_NE(device, image);
    EXPECT_EQ(device->colorSpace(), ui::ColorSpace::deviceRGB);
    // Going to device RGB gives a new image with another space, but the pixel value is carried
    // over unchanged.
    EXPECT_EQ(device->pixel(10, 10), image->pixel(10, 10));
    const auto wide = renderer.colorMatched(image, ui::ColorSpace::displayP3);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->colorSpace(), ui::ColorSpace::displayP3);
    // The shift by 8 picks the green byte out of the pixel.
    EXPECT_LT((wide->pixel(10, 10) >> 8) & 0xFF, 0xFF); // pure sRGB green is less than P3's
}

TEST(QtImageDecoderTest, DecodesPngAndIcnsToTheTargetSizeWithinTheLimit) {
    const std::string apps = std::string(VELMORA_DEMO_HOME) + "/Applications/";
    const QtImageDecoder decoder;
    ui::ImageDecoding::Options options;
    options.maximumPixelSize = 48;
    for (const std::string file : {"Atlas Maps.app/Contents/Resources/AppIcon.png",
                                   "Board Baron.app/Contents/Resources/AppIcon.icns"}) {
        const auto image = decoder.decodeFile(apps + file, options);
        ASSERT_TRUE(image) << file;
        // The limit applies to the longer side, so the check also holds for an icon that is not
        // square.
        EXPECT_EQ(std::max(image->width(), image->height()), 48) << file;
        EXPECT_GT(image->alphaAt(24, 24), 0) << file;
    }
    ui::ImageDecoding::Options tight;
    // 1024 bytes hold only 16 × 16 pixels of four bytes, too little for the icon decoded above.
    tight.allocationLimitBytes = 1024;
    EXPECT_FALSE(decoder.decodeFile(apps + "Atlas Maps.app/Contents/Resources/AppIcon.png", tight));
    // Unreadable data and a missing file both answer with no image.
    EXPECT_FALSE(decoder.decodeData("not an image", options));
    EXPECT_FALSE(decoder.decodeFile(apps + "missing.png", options));
}

} // namespace
} // namespace velmora::qt
