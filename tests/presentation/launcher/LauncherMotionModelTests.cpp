// The pure parts of the launcher's motion and evidence: slide timing, the folder zoom's
// transform, where a dragged item lands, the names of drop actions and the frame summary.
#include "platform/ui/View.h"
#include "presentation/launcher/DropActionNames.h"
#include "presentation/launcher/FolderZoom.h"
#include "presentation/launcher/ItemArrangement.h"
#include "presentation/launcher/PageSlideAnimation.h"
#include "presentation/launcher/TrackingEvidenceLog.h"
#include "presentation/scene/GridLayoutEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velmora::presentation {
namespace {

using core::LayoutItem;

// Checks the launcher's motion and evidence helpers by computing with them directly, without
// running an animation. Durations, begin times and frames are compared with numbers worked out by
// hand or taken from the same grid. The folder zoom is tested in two parts: the transform that may
// be absent, and the opening and closing groups that accept such a missing transform and then only
// fade. The log is given a callback that collects what it writes, so its output can be checked
// both as raw text and as parsed JSON.
TEST(PageSlideAnimationTest, TheRestOfAPageTakesLongerTheFartherItIs) {
    EXPECT_DOUBLE_EQ(PageSlideAnimation::duration(0.7), 0.16 + 0.7 * 0.24); // 0.328 s
    // Even a tiny remainder takes about 0.16 s, the fixed part of the sum, so a slide never ends
    // in a jump.
    EXPECT_DOUBLE_EQ(PageSlideAnimation::duration(0.002), 0.16 + 0.002 * 0.24);
    EXPECT_DOUBLE_EQ(PageSlideAnimation::duration(1), 0.40);
    // The distance is capped at one page. Uncapped, 2.5 would give 0.16 + 2.5 * 0.24 = 0.76 s.
    EXPECT_DOUBLE_EQ(PageSlideAnimation::duration(2.5), 0.40); // never longer than a page
    EXPECT_EQ(PageSlideAnimation::timing(), ui::TimingFunction(0.2, 0.75, 0.3, 1.0));
}

TEST(FolderZoomTest, TheTransformPutsThePlateOntoTheTile) {
    // Root and panel share the origin and size, so the plate and tile rectangles mean the same in
    // the coordinates of either view.
    auto root = std::make_shared<ui::View>(base::Rect::make(0, 0, 1000, 800));
    auto panel = std::make_shared<ui::View>(base::Rect::make(0, 0, 1000, 800));
    root->addSubview(panel);
    const base::Rect plate = base::Rect::make(200, 150, 600, 500);
    const base::Rect tile = base::Rect::make(90, 40, 60, 60);
    const auto zoom = FolderZoom::transform(*panel, plate, tile);
    ASSERT_TRUE(zoom);
    // Applied about the layer's anchor, the plate lands on the tile's width, centred on it.
    const base::Point anchor{panel->layer().anchorPoint().x * 1000,
                             panel->layer().anchorPoint().y * 800};
    // A layer's transform works about its anchor, not the view's corner. Points are therefore
    // moved relative to the anchor, transformed and moved back; without this the centre would land
    // elsewhere.
    const auto shown = [&](base::Point p) {
        const base::Point moved = zoom->apply({p.x - anchor.x, p.y - anchor.y});
        return base::Point{moved.x + anchor.x, moved.y + anchor.y};
    };
    // The plate's centre (500, 400) has to arrive at the tile's centre (120, 70).
    const base::Point centre = shown({plate.midX(), plate.midY()});
    EXPECT_NEAR(centre.x, tile.midX(), 1e-9);
    EXPECT_NEAR(centre.y, tile.midY(), 1e-9);
    // Measuring between two moved edges cancels the translation and leaves the scale: 600 * 0.1 =
    // 60.
    EXPECT_NEAR(shown({plate.maxX(), plate.midY()}).x - shown({plate.minX(), plate.midY()}).x,
                tile.width(), 1e-9);
    // Uniform: the height shrinks by the same factor.
    EXPECT_NEAR(shown({plate.midX(), plate.maxY()}).y - shown({plate.midX(), plate.minY()}).y,
                500.0 * 60 / 600, 1e-9);

    // The scale is tile width over plate width, so a tile without width or a plate without size
    // gives no usable transform, and the result is empty.
    EXPECT_FALSE(FolderZoom::transform(*panel, plate, base::Rect::make(90, 40, 0, 60)));
    EXPECT_FALSE(FolderZoom::transform(*panel, base::Rect{}, tile));
}

TEST(FolderZoomTest, OpeningFadesInFirstAndClosingFadesOutLast) {
    const auto zoom = std::optional(ui::Transform3D::makeScale(0.1, 0.1));
    const ui::AnimationGroup opening = FolderZoom::opening(zoom);
    EXPECT_DOUBLE_EQ(opening.duration(), 0.26);
    ASSERT_EQ(opening.animations().size(), 2u);
    // With a zoom the fade is the second animation and takes half of the 0.26 s. Without one it
    // comes first and fills the whole time, as the next check shows.
    EXPECT_DOUBLE_EQ(opening.animations()[1]->duration(), 0.13);
    EXPECT_DOUBLE_EQ(FolderZoom::opening(std::nullopt).animations().at(0)->duration(), 0.26);

    const ui::AnimationGroup closing = FolderZoom::closing(zoom);
    EXPECT_DOUBLE_EQ(closing.duration(), 0.22);
    // The group stays in place after its 0.22 s instead of being removed when it completes.
    EXPECT_FALSE(closing.isRemovedOnCompletion());
    ASSERT_EQ(closing.animations().size(), 2u);
    // The fade waits 0.088 s and lasts 0.132 s, which together make 0.22 s, so it ends with the
    // group.
    EXPECT_DOUBLE_EQ(closing.animations()[1]->beginTime(), 0.088);
    EXPECT_DOUBLE_EQ(closing.animations()[1]->duration(), 0.132);
    const ui::AnimationGroup fadeOnly = FolderZoom::closing(std::nullopt);
    ASSERT_EQ(fadeOnly.animations().size(), 1u);
    EXPECT_DOUBLE_EQ(fadeOnly.animations()[0]->beginTime(), 0);
    EXPECT_DOUBLE_EQ(fadeOnly.animations()[0]->duration(), 0.22);
}

// Item order and slot differ only from the placeholder on. With the gap at 1, a keeps slot 0, b
// moves from 1 to 2 and c from 2 to 3.
TEST(TargetIconFrameTest, TheSlotAfterTheGapGoesToItemsBehindIt) {
    DragDropResolver::Context context;
    context.items = {LayoutItem::app("a"), LayoutItem::app("b"), LayoutItem::app("c")};
    context.grid = GridLayoutEngine().layout({1000, 800}, 1, 2, 2);
    EXPECT_EQ(targetIconFrame(LayoutItem::app("b"), context), context.grid.iconFrame(1));
    context.placeholder = 1;
    EXPECT_EQ(targetIconFrame(LayoutItem::app("a"), context), context.grid.iconFrame(0));
    EXPECT_EQ(targetIconFrame(LayoutItem::app("b"), context), context.grid.iconFrame(2));
    EXPECT_EQ(targetIconFrame(LayoutItem::app("c"), context), context.grid.iconFrame(3));
    // The frame may be absent, and it is read here only after the check above has compared it with
    // a real one.
    const base::Rect frame = *targetIconFrame(LayoutItem::app("c"), context);
    const base::Rect cell = context.grid.cellFrame(3);
    // The icon frame is a square at the top of its cell, centred across the width.
    EXPECT_DOUBLE_EQ(frame.width(), frame.height());
    EXPECT_DOUBLE_EQ(frame.minY(), cell.minY());
    EXPECT_DOUBLE_EQ(frame.midX(), cell.midX());

    EXPECT_FALSE(targetIconFrame(LayoutItem::app("z"), context));
    // Spoils the shared grid, so this comes last. Without columns there is no slot to compute,
    // even for an item that is present.
    context.grid.columns = 0;
    EXPECT_FALSE(targetIconFrame(LayoutItem::app("a"), context));
}

// The evidence name of a reorder carries the slot, while the diagnostic name tells only main from
// folder. The random ids never appear in either, which is why fixed strings can be expected.
TEST(DropActionNamesTest, EachActionHasItsEvidenceAndDiagnosticName) {
    using Action = DragDropResolver::DropAction;
    const base::Uuid page = base::Uuid::random();
    const base::Uuid folder = base::Uuid::random();
    struct Case {
        Action action;
        std::string evidence;
        std::string diagnostic;
    };
    const std::vector<Case> cases = {
        {Action::reorder(core::ContainerID::page(page), 3), "reorder main slot 3", "reorderMain"},
        {Action::reorder(core::ContainerID::folderPage(folder, page), 0),
         "reorder folder slot 0", "reorderFolder"},
        {Action::createFolder("a", "b"), "createFolder", "createFolder"},
        {Action::moveIntoFolder(folder), "moveIntoFolder", "moveIntoFolder"},
        {Action::cancel(), "cancel", "cancel"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DropActionNames::evidenceKind(c.action), c.evidence);
        EXPECT_EQ(DropActionNames::diagnosticKind(c.action), c.diagnostic);
    }
}

TEST(TrackingEvidenceLogTest, TheFramesLineSummarisesSortedIntervalsInMilliseconds) {
    std::vector<std::string> lines;
    // One call of the callback adds one entry, so the number of entries is the number of writes.
    TrackingEvidenceLog log([&](std::string_view bytes) { lines.emplace_back(bytes); });
    // Six intervals: the median is index round(2.5) = 3, halves away from zero.
    log.frames("folderOpen", 12.5, {0.010, 0.016, 0.008, 0.040, 0.012, 0.020});
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].back(), '\n');
    const base::Json line = base::Json::parse(lines[0]);
    EXPECT_EQ(line["count"], 6);
    EXPECT_EQ(line["kind"], "frames");
    EXPECT_EQ(line["label"], "folderOpen");
    EXPECT_DOUBLE_EQ(line["maxMs"].get<double>(), 40);
    EXPECT_DOUBLE_EQ(line["medianMs"].get<double>(), 16);
    // Sorted, the intervals are 8, 10, 12, 16, 20 and 40 ms. The 95% position is 0.95 * 5 = 4.75,
    // rounded to index 5, so it equals the maximum here.
    EXPECT_DOUBLE_EQ(line["p95Ms"].get<double>(), 40);
    EXPECT_DOUBLE_EQ(line["t"].get<double>(), 12.5);
    // Keys sorted, on one line.
    EXPECT_EQ(lines[0].find('\n'), lines[0].size() - 1);
    // Compared in the raw text, because looking up keys in parsed JSON doesn't reveal the order
    // they were written in.
    EXPECT_LT(lines[0].find("\"count\""), lines[0].find("\"kind\""));

    // No intervals still produce a line, with zeros, so the summary must not index into the empty
    // list.
    log.frames("gridRelayout", 1, {});
    const base::Json empty = base::Json::parse(lines.at(1));
    EXPECT_EQ(empty["count"], 0);
    EXPECT_DOUBLE_EQ(empty["maxMs"].get<double>(), 0);
    EXPECT_DOUBLE_EQ(empty["medianMs"].get<double>(), 0);

    // The byte FF can't occur in UTF-8. The count of two lines shows that the whole line is
    // dropped, not just the label.
    log.frames("\xFF broken", 1, {0.01}); // not UTF-8: nothing is written
    EXPECT_EQ(lines.size(), 2u);
}

} // namespace
} // namespace velmora::presentation
