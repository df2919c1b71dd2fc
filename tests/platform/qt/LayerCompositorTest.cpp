/*
 * Builds small layer and view trees in windows, renders them to images and checks single pixels or
 * counts of inked pixels. The fixture supplies only a clock and a server; each test makes its own
 * window with a white background, so anything drawn stands out. Probes are given in the window's
 * top-down points, and the scale is passed along where a test renders at more than one.
 */
#include "platform/qt/LayerCompositor.h"

#include "platform/qt/QtTesting.h"
#include "platform/qt/QtWindowServer.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextLayer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QImage>

#include <gtest/gtest.h>

namespace velmora::qt {
namespace {

using base::Rect;
using testing::inkPixels;
using testing::pixelAt;

class LayerCompositorTest : public ::testing::Test {
protected:
    testing::FixedClock clock;
    QtWindowServer server{clock};
};

TEST_F(LayerCompositorTest, DrawsFillsInLayerSpaceWithHiddenOpacityAndClipping) {
    ui::Window window(server, Rect::make(0, 0, 100, 80), 0);
    window.setBackgroundColor(ui::Color::white(1));
    // The second argument makes the view flipped, so the y values of its layers grow downwards
    // like the rows of the image.
    auto view = std::make_shared<ui::View>(Rect::make(0, 0, 100, 80), true);
    window.contentView()->addSubview(view);

    auto red = ui::Layer::make();
    red->setFrame(Rect::make(10, 10, 20, 20));
    red->setBackgroundColor(ui::Color::rgb(1, 0, 0));
    auto hidden = ui::Layer::make();
    hidden->setFrame(Rect::make(40, 10, 20, 20));
    hidden->setBackgroundColor(ui::Color::rgb(0, 0, 1));
    hidden->setHidden(true);
    auto faded = ui::Layer::make();
    faded->setFrame(Rect::make(70, 10, 20, 20));
    faded->setBackgroundColor(ui::Color::rgb(0, 0, 0));
    // Black at half opacity over white gives 255 × 0.5 = 127.5, which is why the check below
    // allows 128 plus or minus 2.
    faded->setOpacity(0.5);
    auto clipper = ui::Layer::make();
    clipper->setFrame(Rect::make(10, 50, 20, 20));
    clipper->setMasksToBounds(true);
    auto overflowing = ui::Layer::make();
    // Reaches from x 10 to 70 in the window, while its parent ends at 30. The probe at (45, 55)
    // would be green if the parent did not clip.
    overflowing->setFrame(Rect::make(0, 0, 60, 20));
    overflowing->setBackgroundColor(ui::Color::rgb(0, 1, 0));
    clipper->addSublayer(overflowing);
    for (const auto& layer : {red, hidden, faded, clipper}) {
        view->layer().addSublayer(layer);
    }

    for (const double scale : {1.0, 2.0}) {
        const QImage image = QtWindowServer::renderToImage(window, scale);
        // The size is checked first because the probes below would otherwise read the wrong
        // pixels.
        ASSERT_EQ(image.width(), static_cast<int>(100 * scale));
        EXPECT_EQ(pixelAt(image, 15, 15, scale), QColor(255, 0, 0)) << scale;
        EXPECT_EQ(pixelAt(image, 5, 5, scale), QColor(255, 255, 255));
        EXPECT_EQ(pixelAt(image, 45, 15, scale), QColor(255, 255, 255));
        EXPECT_NEAR(pixelAt(image, 75, 15, scale).red(), 128, 2);
        EXPECT_EQ(pixelAt(image, 15, 55, scale), QColor(0, 255, 0));
        EXPECT_EQ(pixelAt(image, 45, 55, scale), QColor(255, 255, 255));
    }
}

TEST_F(LayerCompositorTest, UnflippedViewsAreDrawnFromTheBottomEdge) {
    ui::Window window(server, Rect::make(0, 0, 100, 100), 0);
    window.setBackgroundColor(ui::Color::white(1));
    // Without the flipped argument y counts from the bottom, so a strip from 0 to 10 lands in
    // image rows 90 to 100. Row 95 is inside it and row 5 is far away.
    auto bottomStrip = std::make_shared<ui::View>(Rect::make(0, 0, 100, 10));
    bottomStrip->layer().setBackgroundColor(ui::Color::rgb(0, 0, 1));
    window.contentView()->addSubview(bottomStrip);

    const QImage image = QtWindowServer::renderToImage(window);
    EXPECT_EQ(pixelAt(image, 50, 95), QColor(0, 0, 255));
    EXPECT_EQ(pixelAt(image, 50, 5), QColor(255, 255, 255));
}

TEST_F(LayerCompositorTest, TextIsDrawnWhereTheMeasurerSaysAndWrapsInsideItsBounds) {
    ui::Window window(server, Rect::make(0, 0, 200, 120), 0);
    window.setBackgroundColor(ui::Color::white(1));
    auto root = std::make_shared<ui::View>(Rect::make(0, 0, 200, 120), true);
    window.contentView()->addSubview(root);
    auto label = std::make_shared<ui::Label>(Rect::make(10, 10, 100, 100));
    label->setTextColor(ui::Color::white(0));
    label->setWraps(true);
    label->setPreferredMaxLayoutWidth(100);
    label->setText("Wrapped words fill several short lines here");
    root->addSubview(label);

    // The size comes from the server's own measurer, and the ink checks then hold the drawing to
    // it. If measuring and drawing broke lines differently, text would spill below the measured
    // height.
    const base::Size measured = label->intrinsicSize(server.textMeasurer());
    EXPECT_LE(measured.width, 100);
    // At least 26 points, so the text took two lines or more.
    EXPECT_GE(measured.height, 2 * 13);
    const QImage image = QtWindowServer::renderToImage(window);
    const QColor white(255, 255, 255);
    // The label starts at y 10, so its lines end at 10 plus the measured height. The empty strips
    // begin one point beyond the label's edges, the right one at 10 + 100 + 1 = 111.
    EXPECT_GT(inkPixels(image, QRectF(10, 10, 100, measured.height), white), 50);
    // Nothing leaks right of the label or below its measured lines.
    EXPECT_EQ(inkPixels(image, QRectF(111, 0, 89, 120), white), 0);
    EXPECT_EQ(inkPixels(image, QRectF(0, 10 + measured.height + 1, 200, 20), white), 0);
}

TEST_F(LayerCompositorTest, AnOverlongSingleLineIsTruncatedAtItsBounds) {
    ui::Window window(server, Rect::make(0, 0, 200, 40), 0);
    window.setBackgroundColor(ui::Color::white(1));
    auto text = ui::TextLayer::make();
    // The text is far wider than these 60 points, so the area from x 61 to the window's edge at
    // 200 stays white only if the line is cut.
    text->setFrame(Rect::make(0, 10, 60, 20));
    text->setForegroundColor(ui::Color::white(0));
    text->setTruncation(ui::TextTruncation::end);
    text->setString("A name far too long to fit in sixty points");
    window.contentView()->layer().addSublayer(text);

    const QImage image = QtWindowServer::renderToImage(window);
    const QColor white(255, 255, 255);
    EXPECT_GT(inkPixels(image, QRectF(0, 10, 60, 20), white), 20);
    EXPECT_EQ(inkPixels(image, QRectF(61, 0, 139, 40), white), 0);
}

TEST_F(LayerCompositorTest, TextLaidOutOffScreenDrawsTheSameOnceItComesIntoView) {
    for (const double scale : {1.0, 2.0}) {
        ui::Window window(server, Rect::make(0, 0, 200, 40), 0);
        window.setBackgroundColor(ui::Color::white(1));
        auto text = ui::TextLayer::make();
        text->setForegroundColor(ui::Color::white(0));
        text->setString("Queued glyphs, zigzag");
        // The quarter point puts the glyphs between whole pixels, so a difference in how they are
        // placed would show in the comparison.
        text->setFrame(Rect::make(10.25, 10, 150, 20));
        window.contentView()->layer().addSublayer(text);
        // The reference image: text whose first layout happened in view.
        const QImage laidOutInView = QtWindowServer::renderToImage(window, scale);

        auto moved = ui::TextLayer::make();
        moved->setForegroundColor(ui::Color::white(0));
        moved->setString("Queued glyphs, zigzag");
        // 250.25 lies beyond the window's width of 200 and keeps the same quarter-point fraction.
        // A new layer is used so that its first layout happens out of view.
        moved->setFrame(Rect::make(250.25, 10, 150, 20)); // beside the window, as a next page
        // The first text has to go, or its ink would fail the empty check and hide what the second
        // one draws.
        text->removeFromSuperlayer();
        window.contentView()->layer().addSublayer(moved);
        const QImage besides = QtWindowServer::renderToImage(window, scale);
        EXPECT_EQ(inkPixels(besides, QRectF(0, 0, 200, 40), QColor(255, 255, 255), scale), 0);
        // Moves the layer by 240 whole points to the reference position.
        moved->setFrame(Rect::make(10.25, 10, 150, 20));
        // QImage compares pixel contents, so one differing pixel fails the test.
        EXPECT_EQ(QtWindowServer::renderToImage(window, scale), laidOutInView) << scale;
    }
}

} // namespace
} // namespace velmora::qt
