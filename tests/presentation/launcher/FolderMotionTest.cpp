// The folder panel's zoom out of its tile and back, the main chrome's fade while it is open,
// and dropped icons flying to their places, on the animator's virtual time.
#include "LauncherHarness.h"

#include "platform/ui/MotionSettings.h"
#include "presentation/launcher/FolderZoom.h"
#include "presentation/views/FolderPanelView.h"

#include <algorithm>

namespace velmora::presentation::testing {
namespace {

using core::LayoutItem;

class FolderMotionTest : public LauncherHarness {
public:
    ~FolderMotionTest() override { ui::MotionSettings::setReduceMotion(false); }

    // Every folder panel in the view tree, the closing ones among them.
    std::vector<FolderPanelView*> panelsInTree() const {
        std::vector<FolderPanelView*> panels;
        for (const auto& view : vc->view()->subviews()) {
            if (auto* panel = dynamic_cast<FolderPanelView*>(view.get())) {
                panels.push_back(panel);
            }
        }
        return panels;
    }
    double shownOpacity(const ui::View& view) const { return view.layer().presentation().opacity; }
    // The folder's tile on the main page, in the grid view's coordinates.
    base::Rect toolsTile() const {
        const LauncherItemView& tile = *viewOf(LayoutItem::folder(toolsID()));
        const base::Rect icon = tile.iconRect();
        const double inset = 0.1 * icon.width();
        return tile.convertRect(icon.insetBy(inset, inset), vc->view().get());
    }
};

TEST_F(FolderMotionTest, AFolderGrowsOutOfItsTileAndShrinksBackIntoIt) {
    openSmall();
    present();
    render(); // drawn once: the chrome's fade is an implicit animation of drawn layers
    const base::Rect tile = toolsTile();
    click(iconCentre(0));
    FolderPanelView* panel = vc->folderPresenterForTesting().panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->layer().animation(FolderZoom::key), nullptr);
    // It starts as small as the tile, over the tile.
    const base::Rect plate = vc->folderPresenterForTesting().geometry()->plateFrame;
    const ui::Transform3D start = panel->layer().presentation().transform;
    EXPECT_NEAR(start.m11, tile.width() / plate.width(), 1e-9);
    EXPECT_NEAR(start.m22, start.m11, 1e-9);
    EXPECT_DOUBLE_EQ(shownOpacity(*panel), 0);

    step(0.1);
    const double scale = panel->layer().presentation().transform.m11;
    EXPECT_GT(scale, start.m11);
    EXPECT_LT(scale, 1);
    // The main chrome fades out meanwhile.
    PassThroughView& strip = vc->surfaceForTesting().pageStrip();
    EXPECT_DOUBLE_EQ(strip.alphaValue(), 0);
    EXPECT_GT(shownOpacity(strip), 0);
    EXPECT_LT(shownOpacity(strip), 1);
    step(0.2);
    EXPECT_EQ(panel->layer().animation(FolderZoom::key), nullptr);
    EXPECT_TRUE(panel->layer().presentation().transform.isIdentity());
    EXPECT_DOUBLE_EQ(shownOpacity(strip), 0);

    // Closing: the panel is no longer the presenter's but stays in the tree until its zoom is
    // over, shrinking towards the tile.
    key(ui::keyCode::escape, "\x1b");
    EXPECT_FALSE(scene().openFolderID);
    EXPECT_EQ(vc->folderPresenterForTesting().panel(), nullptr);
    ASSERT_EQ(panelsInTree(), std::vector<FolderPanelView*>{panel});
    step(0.15);
    EXPECT_LT(panel->layer().presentation().transform.m11, 1);
    EXPECT_LT(shownOpacity(*panel), 1);
    EXPECT_EQ(panelsInTree().size(), 1u);
    step(0.1);
    EXPECT_TRUE(panelsInTree().empty());
    EXPECT_DOUBLE_EQ(strip.alphaValue(), 1);
}

TEST_F(FolderMotionTest, ReopeningWhileAPanelClosesShowsBothUntilTheOldOneIsGone) {
    openSmall();
    present();
    click(iconCentre(0));
    step(0.3);
    key(ui::keyCode::escape, "\x1b");
    step(0.05);
    click(iconCentre(0));
    EXPECT_EQ(panelsInTree().size(), 2u);
    step(0.2);
    ASSERT_EQ(panelsInTree().size(), 1u);
    EXPECT_EQ(panelsInTree()[0], vc->folderPresenterForTesting().panel());
}

TEST_F(FolderMotionTest, WithReducedMotionThePanelComesAndGoesAtOnce) {
    openSmall();
    present();
    ui::MotionSettings::setReduceMotion(true);
    click(iconCentre(0));
    ASSERT_NE(vc->folderPresenterForTesting().panel(), nullptr);
    EXPECT_EQ(vc->folderPresenterForTesting().panel()->layer().animation(FolderZoom::key),
              nullptr);
    EXPECT_DOUBLE_EQ(shownOpacity(vc->surfaceForTesting().pageStrip()), 0);
    key(ui::keyCode::escape, "\x1b");
    EXPECT_TRUE(panelsInTree().empty());
    EXPECT_DOUBLE_EQ(shownOpacity(vc->surfaceForTesting().pageStrip()), 1);
}

TEST_F(FolderMotionTest, DroppedIconsFlyOneAfterAnotherAndTheirViewsShowOnceLanded) {
    openSmall();
    present();
    const LayoutItem alpha = LayoutItem::app("bundle:alpha");
    vc->setLandingItemsForTesting({alpha});
    vc->render(false);
    ASSERT_TRUE(viewOf(alpha)->contentLayer().isHidden()); // its flight stands in for it

    std::vector<ItemMotion::Flight> flights;
    for (int i = 0; i < 2; ++i) {
        auto layer = ui::Layer::make();
        layer->setFrame(base::Rect::make(600 + 100 * i, 500, 90, 90));
        vc->view()->layer().addSublayer(layer);
        flights.push_back({layer, base::Rect::make(100 + 200 * i, 100, 45, 45)});
    }
    const auto first = flights[0].layer;
    const auto second = flights[1].layer;
    vc->fly(flights, 90);
    // The model is at the target at once, half the size; each shows its start until it leaves.
    EXPECT_EQ(first->position(), (base::Point{122.5, 122.5}));
    EXPECT_DOUBLE_EQ(first->transform().m11, 0.5);
    ASSERT_NE(second->animation(ItemMotion::landKey), nullptr);
    EXPECT_NEAR(second->animation(ItemMotion::landKey)->beginTime() -
                    first->animation(ItemMotion::landKey)->beginTime(),
                0.03, 1e-9);
    step(0.02);
    EXPECT_LT(first->presentation().position.x, 645);
    EXPECT_DOUBLE_EQ(second->presentation().position.x, 745);
    step(0.15);
    EXPECT_LT(second->presentation().position.x, 745);
    EXPECT_TRUE(viewOf(alpha)->contentLayer().isHidden());
    step(0.2);
    EXPECT_EQ(first->superlayer(), nullptr);
    EXPECT_EQ(second->superlayer(), nullptr);
    EXPECT_FALSE(viewOf(alpha)->contentLayer().isHidden());
}

TEST_F(FolderMotionTest, WithReducedMotionFlightsBlinkButKeepTheirStagger) {
    openSmall();
    present();
    ui::MotionSettings::setReduceMotion(true);
    std::vector<ItemMotion::Flight> flights;
    for (int i = 0; i < 3; ++i) {
        auto layer = ui::Layer::make();
        layer->setFrame(base::Rect::make(600, 500, 90, 90));
        vc->view()->layer().addSublayer(layer);
        flights.push_back({layer, base::Rect::make(100, 100, 90, 90)});
    }
    vc->fly(flights, 90);
    const ui::Animation* last = flights[2].layer->animation(ItemMotion::landKey);
    ASSERT_NE(last, nullptr);
    EXPECT_DOUBLE_EQ(last->duration(), 0.01);
    EXPECT_NEAR(last->beginTime() - flights[0].layer->animation(ItemMotion::landKey)->beginTime(),
                0.06, 1e-9);
    step(0.08);
    EXPECT_EQ(flights[2].layer->superlayer(), nullptr);

    // No flights: the landing items show again at once.
    const LayoutItem alpha = LayoutItem::app("bundle:alpha");
    vc->setLandingItemsForTesting({alpha});
    vc->render(false);
    vc->fly({}, 90);
    EXPECT_FALSE(viewOf(alpha)->contentLayer().isHidden());
}

} // namespace
} // namespace velmora::presentation::testing
