// A turned layer (the edit-mode wiggle) is drawn from one upright picture of it and its
// sublayers; what it draws must match drawing every sublayer turned, frame after frame, while
// the tree below it changes.
#include "platform/qt/LayerCompositor.h"
#include "platform/ui/Animator.h"
#include "platform/ui/BasicAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ManualMediaClock.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/TextLayer.h"
#include "platform/ui/Transaction.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace velmora::qt {
namespace {

using base::Rect;

constexpr double kWiggle = 1.6 * std::numbers::pi / 180;

// An icon with detail in every pixel, so that a shifted or stale picture shows.
std::shared_ptr<const ui::Image> patternIcon(std::uint32_t tint) {
    constexpr int kSide = 64;
    std::vector<std::uint32_t> pixels(kSide * kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const std::uint32_t r = static_cast<std::uint32_t>(x * 4);
            const std::uint32_t g = static_cast<std::uint32_t>(y * 4);
            const std::uint32_t b = ((x / 8 + y / 8) % 2) != 0 ? 0xE0 : 0x20;
            pixels[static_cast<std::size_t>(y * kSide + x)] =
                (0xFFu << 24) | (r << 16) | (g << 8) | b;
        }
    }
    pixels[0] = tint; // the corner tells two icons apart
    for (int i = 0; i < kSide * 8; ++i) {
        pixels[static_cast<std::size_t>(i)] = tint;
    }
    return ui::Image::make(kSide, kSide, ui::ColorSpace::sRGB, std::move(pixels));
}

// A tile like the launcher's: icon, translucent highlight, shadowed name, badge overhanging
// the corner; the tile turns about its icon's centre.
struct Tile {
    std::shared_ptr<ui::Layer> root = ui::Layer::make();
    std::shared_ptr<ui::Layer> tile = ui::Layer::make();
    std::shared_ptr<ui::Layer> icon = ui::Layer::make();
    std::shared_ptr<ui::Layer> highlight = ui::Layer::make();
    std::shared_ptr<ui::TextLayer> name = ui::TextLayer::make();
    std::shared_ptr<ui::ShapeLayer> badge = ui::ShapeLayer::make();

    Tile() {
        root->setFrame(Rect::make(0, 0, 200, 150));
        root->setBackgroundColor(ui::Color::rgb(0.24, 0.35, 0.59));
        tile->setBounds(Rect::make(0, 0, 110, 100));
        tile->setAnchorPoint(base::Point{0.5, 0.35});
        tile->setPosition(base::Point{100.25, 60.5});
        icon->setFrame(Rect::make(25, 5, 60, 60));
        icon->setContents(patternIcon(0xFF00FF00));
        highlight->setFrame(Rect::make(20, 0, 70, 70));
        highlight->setCornerRadius(14);
        highlight->setBackgroundColor(ui::Color::white(1, 0.3));
        name->setFrame(Rect::make(0, 72, 110, 18));
        name->setString("Atlas Maps");
        name->setAlignment(ui::TextAlignment::center);
        name->setForegroundColor(ui::Color::white(1));
        name->setShadowColor(ui::Color::white(0, 0.8));
        name->setShadowOpacity(1);
        name->setShadowRadius(2);
        name->setShadowOffset(base::Size{0, 1});
        badge->setFrame(Rect::make(14, -6, 20, 20));
        badge->setPath(ui::Path::ellipse(Rect::make(0, 0, 20, 20)));
        badge->setFillColor(ui::Color::white(0.86, 0.97));
        badge->setStrokeColor(ui::Color::white(0.2));
        badge->setLineWidth(1.5);
        for (const auto& layer :
             std::vector<std::shared_ptr<ui::Layer>>{icon, highlight, name, badge}) {
            tile->addSublayer(layer);
        }
        root->addSublayer(tile);
        turn(kWiggle);
    }
    void turn(double angle) const { tile->setTransform(ui::Transform3D::makeRotationZ(angle)); }
};

// How many squares of 2 × 2 points differ clearly between two images drawn at `scale`: the
// squares average out the finest resampling differences at glyph and pattern edges, which
// differ in single pixels either way, and keep any part drawn wrongly or missing.
int clearlyDifferentSquares(const QImage& a, const QImage& b, double scale) {
    const int side = static_cast<int>(2 * scale);
    int count = 0;
    for (int top = 0; top + side <= a.height(); top += side) {
        for (int left = 0; left + side <= a.width(); left += side) {
            int red = 0;
            int green = 0;
            int blue = 0;
            for (int y = top; y < top + side; ++y) {
                for (int x = left; x < left + side; ++x) {
                    const QColor p = a.pixelColor(x, y);
                    const QColor q = b.pixelColor(x, y);
                    red += p.red() - q.red();
                    green += p.green() - q.green();
                    blue += p.blue() - q.blue();
                }
            }
            count += std::abs(red) + std::abs(green) + std::abs(blue) > 96 * side * side;
        }
    }
    return count;
}

class TurnedLayerTest : public ::testing::Test {
protected:
    TurnedLayerTest() { reference.setDrawsTurnedLayersDirectlyForTesting(true); }

    QImage draw(LayerCompositor& compositor, const ui::Layer& root, double scale) const {
        QImage image(static_cast<int>(200 * scale), static_cast<int>(150 * scale),
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::black);
        QPainter painter(&image);
        compositor.paint(painter, root);
        return image;
    }
    // Draws a frame both ways; the two must show the same picture.
    void expectSameAsPieceByPiece(const ui::Layer& root, double scale, const std::string& what) {
        const QImage pictured = draw(compositor, root, scale);
        const QImage direct = draw(reference, root, scale);
        // At one pixel a point small glyphs are hinted when drawn upright and not when turned: a
        // few squares of a name may differ. A part missing or stale differs in scores.
        EXPECT_LE(clearlyDifferentSquares(pictured, direct, scale), 16) << what;
    }

    ui::ManualMediaClock clock;
    ui::Animator animator{clock};
    LayerCompositor compositor;
    LayerCompositor reference;
};

TEST_F(TurnedLayerTest, ATurnedTileLooksAsWhenEveryPartIsDrawnTurned) {
    struct Case {
        double degrees;
        double scale;
        bool clipped; // a superlayer cuts the tile
    };
    for (const Case c : {Case{1.6, 2, false}, Case{-1.6, 1, false}, Case{-1.6, 2, true},
                         Case{30, 2, false}, Case{90, 1, true}}) {
        Tile tile;
        tile.turn(c.degrees * std::numbers::pi / 180);
        if (c.clipped) {
            auto clip = ui::Layer::make();
            clip->setFrame(Rect::make(0, 0, 200, 75));
            clip->setMasksToBounds(true);
            tile.root->addSublayer(clip);
            clip->addSublayer(tile.tile);
        }
        const std::string what = std::to_string(c.degrees) + "° at " + std::to_string(c.scale);
        for (int frame = 0; frame < 3; ++frame) {
            expectSameAsPieceByPiece(*tile.root, c.scale, what);
        }
    }
}

TEST_F(TurnedLayerTest, ChangesBelowATurnedLayerShowInTheNextFrame) {
    struct Case {
        std::string what;
        std::function<void(Tile&)> change;
    };
    const std::vector<Case> cases = {
        {"name", [](Tile& t) { t.name->setString("Zephyr"); }},
        {"badge hidden", [](Tile& t) { t.badge->setHidden(true); }},
        {"icon image", [](Tile& t) { t.icon->setContents(patternIcon(0xFFFF0000)); }},
        {"highlight colour",
         [](Tile& t) { t.highlight->setBackgroundColor(ui::Color::rgb(1, 0, 0)); }},
        {"icon moved",
         [](Tile& t) {
             t.icon->setPosition(base::Point{50, 45});
         }},
        {"icon grown", [](Tile& t) { t.icon->setTransform(ui::Transform3D::makeScale(1.2, 1.2)); }},
        {"sublayer removed", [](Tile& t) { t.highlight->removeFromSuperlayer(); }},
        {"sublayers reordered", [](Tile& t) { t.icon->setZPosition(1); }},
        {"shadow path",
         [](Tile& t) { t.name->setShadowPath(ui::Path::rect(Rect::make(0, 0, 110, 30))); }},
        {"sublayer animating",
         [this](Tile& t) {
             ui::BasicAnimation move("position");
             move.setFromValue(base::Point{55, 35});
             move.setToValue(base::Point{75, 55});
             move.setDuration(1);
             t.icon->addAnimation(move, "move");
             clock.advance(0.5);
             animator.step();
         }},
    };
    for (const Case& c : cases) {
        Tile tile;
        expectSameAsPieceByPiece(*tile.root, 2, c.what + ", before");
        const QImage before = draw(reference, *tile.root, 2);
        {
            ui::Transaction transaction; // the change shows at once
            transaction.setDisableActions(true);
            c.change(tile);
        }
        EXPECT_GT(clearlyDifferentSquares(before, draw(reference, *tile.root, 2), 2), 40) << c.what;
        expectSameAsPieceByPiece(*tile.root, 2, c.what);
    }
}

TEST_F(TurnedLayerTest, ASublayerAddedBelowATurnedLayerIsShownAndThenAnimates) {
    Tile tile;
    expectSameAsPieceByPiece(*tile.root, 2, "before");
    auto added = ui::Layer::make();
    added->setFrame(Rect::make(40, 20, 30, 30));
    added->setBackgroundColor(ui::Color::rgb(1, 0.5, 0));
    tile.tile->addSublayer(added);
    expectSameAsPieceByPiece(*tile.root, 2, "added");
    EXPECT_TRUE(added->wasPresented());
}

TEST_F(TurnedLayerTest, ATurnedTileOffTheImageIsDrawnOnceItComesIntoView) {
    Tile tile;
    tile.tile->setPosition(base::Point{400, 60}); // a page to the right
    expectSameAsPieceByPiece(*tile.root, 2, "off");
    {
        ui::Transaction transaction;
        transaction.setDisableActions(true);
        tile.name->setString("Zephyr"); // changed while out of view
        tile.tile->setPosition(base::Point{100.25, 60.5});
    }
    expectSameAsPieceByPiece(*tile.root, 2, "in view");
}

// Drawn as one picture, overlapping translucent parts would blend with each other first, and a
// mask would need the picture's own coverage: these tiles are drawn piece by piece.
TEST_F(TurnedLayerTest, TranslucentAndMaskedTurnedTilesAreDrawnPieceByPiece) {
    for (const bool masked : {false, true}) {
        Tile tile;
        if (masked) {
            auto mask = ui::Layer::make();
            mask->setFrame(Rect::make(0, 0, 110, 50));
            mask->setBackgroundColor(ui::Color::white(0, 0.5));
            tile.tile->setMask(mask);
        } else {
            tile.tile->setOpacity(0.5);
        }
        for (int frame = 0; frame < 2; ++frame) {
            EXPECT_EQ(draw(compositor, *tile.root, 2), draw(reference, *tile.root, 2)) << masked;
        }
    }
}

} // namespace
} // namespace velmora::qt
