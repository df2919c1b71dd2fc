/*
 * Checks a single launcher tile: where its parts lie, when it lays itself out again, how it moves,
 * and what it tells accessibility clients. A test makes a tile with the fixture's helper, feeds it
 * a name, an icon and a cell layout through configure, flips state with the setters, and then
 * reads the resulting rectangles and layers. The layout counter tells a real layout from a call
 * that was skipped or merely changed visibility. Text widths can be stated exactly because the
 * fake server measures text by a fixed width for each byte.
 */
#include "presentation/views/LauncherItemView.h"

#include "platform/ui/Animator.h"
#include "platform/ui/FakeWindowServer.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyframeAnimation.h"
#include "platform/ui/ManualMediaClock.h"
#include "platform/ui/MotionSettings.h"
#include "platform/ui/Path.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/TextLayer.h"
#include "platform/ui/Window.h"
#include "presentation/views/SceneRasterCache.h"
#include "presentation/views/ViewsTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace velmora::presentation {
namespace {

using base::Rect;
using base::Size;
using core::LayoutItem;
using testing::cellLayout;
using testing::near;

// Sixteen values fill the 4 x 4 image. Each call builds a new image object, so two results look
// alike without being the same image; a test that needs equal inputs has to keep one result and
// pass it again.
std::shared_ptr<const ui::Image> icon(std::uint32_t argb = 0xFF3366CC) {
    return ui::Image::make(4, 4, ui::ColorSpace::sRGB, std::vector<std::uint32_t>(16, argb));
}

class LauncherItemViewTest : public ::testing::Test {
protected:
    // The default is an app; tests of folder behaviour pass a folder item, since the kind of item
    // changes the drop highlight, the hover scale and the identifiers.
    std::shared_ptr<LauncherItemView> makeView(LayoutItem item = LayoutItem::app("bundle:a")) {
        return std::make_shared<LauncherItemView>(std::move(item), server);
    }

    ui::testing::FakeWindowServer server; // 7 points a byte, 16 points a line
    ui::ManualMediaClock clock;
    // Built from the clock, so it has to be declared after it.
    ui::Animator animator{clock};
};

TEST_F(LauncherItemViewTest, LaysTheTileOutForItsCell) {
    // One row of the table: the cell and icon allowance go in, the rest is expected. The allowance
    // and the drawn icon differ when the cell is too small for it, and textWidth is the width
    // after cutting to the cell.
    struct Case {
        Size cell;
        double iconSize;
        std::string name;
        Rect icon;
        double badgeSide;
        double crossWidth;
        Rect nameLine;
        double textWidth;
    };
    // The name line starts 4 points below the allowance, so 106 gives 110 and 50 gives 54. For the
    // 50 point icon, 0.2 x 50 = 10 is raised to a badge of 16, and its cross line, 0.09 x 16 =
    // 1.44, to 1.5.
    const std::vector<Case> cases{
        // The 120 x 150 cell of the design: badge 21 (0.2 x 106 = 21.2), centred 13.78 in.
        {{120, 150},
         106,
         "Mail",
         Rect::make(7, 0, 106, 106),
         21,
         0.09 * 21,
         Rect::make(0, 110, 120, 18),
         28},
        // A small icon keeps the smallest badge and cross line.
        {{80, 100}, 50, "Notes", Rect::make(15, 0, 50, 50), 16, 1.5, Rect::make(0, 54, 80, 18), 35},
        // A name wider than the cell is cut to the cell's width.
        {{120, 150},
         106,
         std::string(40, 'x'),
         Rect::make(7, 0, 106, 106),
         21,
         0.09 * 21,
         Rect::make(0, 110, 120, 18),
         120},
        // A narrow cell shrinks the icon, but the name line still starts below the icon
        // allowance (the profile's size), not below the drawn side.
        {{80, 150}, 106, "A", Rect::make(0, 0, 80, 80), 16, 1.5, Rect::make(0, 110, 80, 18), 7},
        // A short cell leaves no room: the name line is cut to nothing, never negative.
        {{200, 90}, 106, "A", Rect::make(55, 0, 90, 90), 18, 1.62, Rect::make(0, 94, 200, 0), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " in " + std::to_string(c.cell.width));
        auto view = makeView();
        view->configure(c.name, icon(), cellLayout(c.cell, c.iconSize), nullptr, std::nullopt);
        // Proportions follow the side as drawn, not the size asked for. In the 80 point wide cell
        // that is 80 rather than 106.
        const double s = c.icon.width();
        EXPECT_TRUE(near(view->iconRect(), c.icon));
        EXPECT_TRUE(near(view->iconLayer().frame(), c.icon));
        EXPECT_TRUE(near(view->highlightLayer().frame(), c.icon));
        EXPECT_NEAR(view->highlightLayer().cornerRadius(), 0.2 * s, 1e-9);

        const Rect badge = view->badgeRect();
        EXPECT_EQ(badge.width(), c.badgeSide);
        // The badge's centre is tied to the icon's top left corner, whatever the badge's size. For
        // the 50 point icon it lies 6.5 points in, so a badge of 16 sticks out 1.5 points past the
        // icon's left and top edges.
        EXPECT_NEAR(badge.midX(), c.icon.minX() + 0.13 * s, 1e-9);
        EXPECT_NEAR(badge.midY(), 0.13 * s, 1e-9);
        EXPECT_EQ(view->badgeLayer().frame(), badge);
        // The path is in the badge layer's own coordinates, so its circle starts at zero wherever
        // the badge sits.
        EXPECT_EQ(view->badgeLayer().path(),
                  ui::Path::ellipse(Rect::make(0, 0, c.badgeSide, c.badgeSide)));
        EXPECT_NEAR(view->badgeMark().lineWidth(), c.crossWidth, 1e-9);

        EXPECT_TRUE(near(view->nameLayer().frame(), c.nameLine));
        EXPECT_EQ(view->nameLayer().string(), c.name);
        EXPECT_EQ(view->nameLayer().truncation(), ui::TextTruncation::end);
        EXPECT_EQ(view->nameLayer().font().weight, ui::Font::Weight::medium);
        // "Mail" is 4 x 7 = 28 points wide. Forty letters would need 280 and are held to the
        // cell's 120.
        EXPECT_NEAR(view->nameTextRect().width(), c.textWidth, 1e-9);
        EXPECT_NEAR(view->nameTextRect().midX(), c.nameLine.midX(), 1e-9);
        // The hit area is the box around the icon and the text itself, not the full-width name
        // line, so the blank space beside a short name adds nothing to it.
        EXPECT_EQ(view->hitRect(), view->iconRect().united(view->nameTextRect()));

        // The content pivots on the icon's centre.
        EXPECT_EQ(view->contentLayer().bounds(), Rect::make(0, 0, c.cell.width, c.cell.height));
        // In the first row the position is (60, 53), while the middle of the cell is (60, 75). The
        // frame must still start at zero, so moving the pivot may not shift the content.
        EXPECT_NEAR(view->contentLayer().position().x, c.icon.midX(), 1e-9);
        EXPECT_NEAR(view->contentLayer().position().y, c.icon.midY(), 1e-9);
        EXPECT_NEAR(view->contentLayer().frame().minX(), 0, 1e-9);
        EXPECT_NEAR(view->contentLayer().frame().minY(), 0, 1e-9);
        EXPECT_EQ(view->accessibilityLabel(), c.name);
    }
}

TEST_F(LauncherItemViewTest, DropHighlightsCoverTheIconOrTheFolderPlate) {
    auto app = makeView();
    app->configure("App", icon(), cellLayout({120, 150}, 100), nullptr, std::nullopt);
    // The icon is at (10, 0) with a side of 100; the highlight reaches 6 points beyond it on each
    // side, hence 112 and a top of -6.
    EXPECT_TRUE(near(app->dropHighlight().frame(), Rect::make(4, -6, 112, 112)));
    EXPECT_NEAR(app->dropHighlight().cornerRadius(), 0.22 * 112, 1e-9);
    EXPECT_EQ(app->folderHoverScale(), 1);

    auto folder = makeView(LayoutItem::folder(base::Uuid::random()));
    folder->configure("Folder", icon(), cellLayout({120, 150}, 100), nullptr, std::nullopt);
    // For a folder the highlight lies inside the icon instead, 10 points in from each edge, with a
    // radius of 80 x 0.225 = 18.
    EXPECT_TRUE(near(folder->dropHighlight().frame(), Rect::make(20, 10, 80, 80)));
    EXPECT_NEAR(folder->dropHighlight().cornerRadius(), 80 * 0.225, 1e-9);
    EXPECT_NEAR(folder->folderHoverScale(), 1.4, 1e-12);
}

TEST_F(LauncherItemViewTest, HidingTheNameShrinksTheHitAreaWithoutANewLayout) {
    auto view = makeView();
    view->configure("Calendar", icon(), cellLayout({120, 150}, 106), nullptr, std::nullopt);
    const Rect withName = view->hitRect();
    EXPECT_GT(withName.maxY(), view->iconRect().maxY());

    // The name and its shadow are separate layers and have to be hidden together, or the shadow
    // would stay behind alone.
    view->setShowsName(false);
    EXPECT_EQ(view->hitRect(), view->iconRect());
    EXPECT_TRUE(view->nameLayer().isHidden());
    EXPECT_TRUE(view->nameShadowLayer().isHidden());
    view->setShowsName(true);
    EXPECT_EQ(view->hitRect(), withName);
    EXPECT_FALSE(view->nameLayer().isHidden());
    // The one layout is the one from configure; toggling the name adds none.
    EXPECT_EQ(view->layoutCountForTesting(), 1);
}

TEST_F(LauncherItemViewTest, EqualInputsSkipTheLayoutButKeepTheNameShadowCached) {
    SceneRasterCache cache(server.renderer);
    auto view = makeView();
    const auto image = icon();
    const auto layout = cellLayout({120, 150}, 106);
    view->configure("Maps", image, layout, &cache, ui::ColorSpace::sRGB);
    const auto shadow = view->nameShadowLayer().contents();
    ASSERT_TRUE(shadow);
    EXPECT_EQ(view->nameShadowLayer().contentsScale(), view->nameLayer().contentsScale());
    cache.finishRender(false);

    // Each pass repeats equal inputs and ends the cache's render. The tile skips its layout, yet
    // the shadow's entry has to survive every pass, so the early exit must not skip whatever keeps
    // that entry in use.
    for (int pass = 0; pass < 3; ++pass) {
        view->configure("Maps", image, layout, &cache, ui::ColorSpace::sRGB);
        cache.finishRender(false);
        EXPECT_EQ(cache.nameShadowCountForTesting(), 1u);
    }
    EXPECT_EQ(view->layoutCountForTesting(), 1);
    EXPECT_EQ(view->nameShadowLayer().contents(), shadow);

    // An equal-looking icon is another image: the tile is laid out again.
    view->configure("Maps", icon(), layout, &cache, ui::ColorSpace::sRGB);
    EXPECT_EQ(view->layoutCountForTesting(), 2);
    view->configure("Maps", icon(), cellLayout({120, 150}, 106, 12), &cache, ui::ColorSpace::sRGB);
    EXPECT_EQ(view->layoutCountForTesting(), 3);
}

TEST_F(LauncherItemViewTest, WigglesInEditModeUnlessMotionIsReduced) {
    auto view = makeView();
    view->configure("App", icon(), cellLayout({120, 150}, 106), nullptr, std::nullopt);
    view->setJiggling(true);
    const auto* jiggle =
        dynamic_cast<const ui::KeyframeAnimation*>(view->contentLayer().animation("jiggle"));
    // Null covers two failures: no animation under this key, or one of another type.
    ASSERT_NE(jiggle, nullptr);
    EXPECT_EQ(jiggle->keyPath(), "transform.rotation.z");
    ASSERT_EQ(jiggle->values().size(), 3u);
    // The angle is 1.6 degrees in radians, one way and then the other, with the second extreme
    // halfway through the cycle.
    EXPECT_DOUBLE_EQ(std::get<double>(jiggle->values()[0]), -0.027925268031909273);
    EXPECT_DOUBLE_EQ(std::get<double>(jiggle->values()[1]), 0.027925268031909273);
    EXPECT_EQ(jiggle->keyTimes(), (std::vector<double>{0, 0.5, 1}));
    // Length and starting phase are checked as ranges, not exact values. The offset has to stay
    // within one cycle.
    EXPECT_GE(jiggle->duration(), 0.23);
    EXPECT_LE(jiggle->duration(), 0.29);
    EXPECT_GE(jiggle->timeOffset(), 0);
    EXPECT_LE(jiggle->timeOffset(), jiggle->duration());
    EXPECT_EQ(jiggle->repeatCount(), std::numeric_limits<double>::infinity());
    view->setJiggling(false);
    EXPECT_EQ(view->contentLayer().animation("jiggle"), nullptr);

    // This setting is shared by the whole process, so it is put back before the test ends. It is
    // already off again when the result is read, which shows that the tile consults it at the
    // moment wiggling is asked for.
    ui::MotionSettings::setReduceMotion(true);
    view->setShowsDeleteBadge(true);
    view->setJiggling(true);
    ui::MotionSettings::setReduceMotion(false);
    EXPECT_EQ(view->contentLayer().animation("jiggle"), nullptr);
    // Reduced motion drops the wiggle but not the delete badge.
    EXPECT_FALSE(view->badgeLayer().isHidden());
}

TEST_F(LauncherItemViewTest, AFolderTargetGrowsInAFifteenthOfASecondAndAnAppOnlyHighlights) {
    auto folder = makeView(LayoutItem::folder(base::Uuid::random()));
    auto app = makeView();
    for (const auto& view : {folder, app}) {
        view->configure("Item", icon(), cellLayout({120, 150}, 106), nullptr, std::nullopt);
        // Has to come before the drop target is set, so that the change meets a layer tree that
        // already counts as presented.
        view->layer().markTreePresentedForTesting();
        view->setDropTarget(true);
        EXPECT_FALSE(view->dropHighlight().isHidden());
    }
    // The icon and its highlight must grow by the same factor and in the same time, or the
    // highlight would drift off the folder's plate.
    for (ui::Layer* layer : {&folder->iconLayer(), &folder->dropHighlight()}) {
        EXPECT_NEAR(layer->transform().m11, 1.4, 1e-12);
        EXPECT_NEAR(layer->transform().m22, 1.4, 1e-12);
        ASSERT_TRUE(layer->hasAnimations());
        // Takes whichever animation comes first, so the check doesn't depend on the key it was
        // stored under.
        const auto* growth = layer->animation(layer->animationKeys().front());
        EXPECT_DOUBLE_EQ(growth->duration(), 0.15);
    }
    // An app gets the same highlight, but its icon neither scales nor animates.
    EXPECT_TRUE(app->iconLayer().transform().isIdentity());
    EXPECT_FALSE(app->iconLayer().hasAnimations());

    folder->setDropTarget(false);
    EXPECT_TRUE(folder->dropHighlight().isHidden());
    EXPECT_TRUE(folder->iconLayer().transform().isIdentity());
}

TEST_F(LauncherItemViewTest, StateFlagsDriveHighlightContentAndAccessibility) {
    auto view = makeView();
    view->configure("App", icon(), cellLayout({120, 150}, 106), nullptr, std::nullopt);
    EXPECT_TRUE(view->highlightLayer().isHidden());
    view->setFocusedItem(true);
    EXPECT_FALSE(view->highlightLayer().isHidden());
    // Selection is set before focus is cleared, so the highlight has a reason to stay on
    // throughout. It goes away once neither flag is set.
    view->setSelected(true);
    view->setFocusedItem(false);
    EXPECT_FALSE(view->highlightLayer().isHidden());
    EXPECT_TRUE(view->isAccessibilitySelected());
    view->setSelected(false);
    EXPECT_TRUE(view->highlightLayer().isHidden());
    EXPECT_FALSE(view->isAccessibilitySelected());

    // A dragged tile hides its content layer and gets it back when the drag flag is cleared.
    view->setDragSource(true);
    EXPECT_TRUE(view->contentLayer().isHidden());
    view->setDragSource(false);
    EXPECT_FALSE(view->contentLayer().isHidden());

    EXPECT_TRUE(view->isAccessibilityElement());
    // An off-page tile leaves the accessibility tree, so assistive tools don't offer items of
    // another page.
    view->setOffPage(true);
    EXPECT_FALSE(view->isAccessibilityElement());
    view->setOffPage(false);
    EXPECT_TRUE(view->isAccessibilityElement());

    // Clicks always go to the grid behind the tile.
    view->setFrame(Rect::make(0, 0, 120, 150));
    // The point is inside the frame and over the icon, so null means the tile declines the hit,
    // not that the point missed it.
    EXPECT_EQ(static_cast<ui::View&>(*view).hitTest(base::Point{60, 50}), nullptr);
}

TEST_F(LauncherItemViewTest, TheDeleteBadgeIsAnAccessibleButtonWhileShownOnThePage) {
    // The window and the tile both sit away from zero, so a badge frame that skipped either offset
    // on the way to screen coordinates would not match.
    ui::Window window(server, Rect::make(100, 200, 400, 300), 0);
    auto view = makeView(LayoutItem::app("bundle:com.example.mail"));
    view->setFrame(Rect::make(10, 20, 120, 150));
    window.contentView()->addSubview(view);
    view->configure("Mail", icon(), cellLayout({120, 150}, 106), nullptr, std::nullopt);
    EXPECT_EQ(view->accessibilityIdentifier(), "palisor.item.bundle:com.example.mail");
    EXPECT_EQ(view->accessibilityRole(), ui::AccessibilityRole::button);
    std::vector<ui::AccessibilityNotification> posted;
    // Installed after configure, so the list holds just what showing the badge posts.
    window.setAccessibilityObserver([&](const ui::AccessibilityElement&,
                                        ui::AccessibilityNotification n) { posted.push_back(n); });

    EXPECT_TRUE(view->accessibilityChildren().empty());
    int deletions = 0;
    view->onDelete = [&] { ++deletions; };
    view->setShowsDeleteBadge(true);
    // Showing the badge changes the tile's accessible children, and observers must hear of it
    // exactly once.
    EXPECT_EQ(posted, (std::vector{ui::AccessibilityNotification::layoutChanged}));
    // The badge is found by the app's own identifier behind a different prefix. The raw pointer is
    // read again after the tile goes off page and leaves the window, so the tile has to keep this
    // element alive.
    ui::AccessibilityElement* badge =
        window.accessibilityElement("palisor.delete.bundle:com.example.mail");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->accessibilityRole(), ui::AccessibilityRole::button);
    EXPECT_EQ(badge->accessibilityLabel(), "Delete");
    EXPECT_EQ(badge->accessibilityFrame(), view->convertRectToScreen(view->badgeRect()));
    EXPECT_FALSE(badge->accessibilityFrame().isEmpty());
    EXPECT_TRUE(badge->accessibilityPerformPress());
    EXPECT_EQ(deletions, 1);
    // A press counts as performed even when no closure is set to receive it.
    view->onDelete = nullptr;
    EXPECT_TRUE(badge->accessibilityPerformPress());

    view->setOffPage(true);
    EXPECT_TRUE(view->accessibilityChildren().empty());
    // Back on the page first, so the empty frame below comes from having left the window, not from
    // the off-page flag.
    view->setOffPage(false);
    view->removeFromSuperview();
    EXPECT_TRUE(badge->accessibilityFrame().isEmpty());

    // A folder's badge has no identifier.
    auto folder =
        makeView(LayoutItem::folder(*base::Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f")));
    // The identifier spells the folder's UUID in capitals although it was parsed from lower case.
    EXPECT_EQ(folder->accessibilityIdentifier(),
              "palisor.item.folder.E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    folder->setShowsDeleteBadge(true);
    ASSERT_EQ(folder->accessibilityChildren().size(), 1u);
    // With an empty identifier the badge can't be looked up by name, so it is reached through the
    // folder's children.
    EXPECT_EQ(folder->accessibilityChildren().front()->accessibilityIdentifier(), "");
}

} // namespace
} // namespace velmora::presentation
