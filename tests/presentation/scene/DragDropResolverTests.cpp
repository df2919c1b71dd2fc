/*
 * Checks how a pointer position becomes a grid slot, how that slot and the page's items decide
 * what a drop would do, and which page of a folder receives a drop. The slot and hover tables
 * share one reference grid, so their points and expected slots all depend on its origin and step.
 * Hover cases add a context holding the page kind, its items, an optional placeholder and the
 * surface bounds. The folder test needs no grid and passes the shown pages in directly.
 */
#include "presentation/scene/DragDropResolver.h"

#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace velmora::presentation {
namespace {

using base::Point;
using core::LayoutItem;
using Hover = DragDropResolver::Hover;
using Context = DragDropResolver::Context;

// Only the last byte varies, so equal numbers give equal ids and different numbers give distinct
// ones.
base::Uuid uuid(std::uint8_t n) {
    std::array<std::uint8_t, 16> bytes{};
    bytes[15] = n;
    return base::Uuid(bytes);
}

// Used both for the folder item at index 3 and for the expected drop target, so the two ids match.
const base::Uuid folderF = uuid(0xF);
const LayoutItem draggedApp = LayoutItem::app("dragged");
const LayoutItem draggedFolder = LayoutItem::folder(uuid(0xD));

// The reference main grid: origin (106, 135.75), step (189, 161), content 166 x 128, 7 x 5. Step
// boxes start at (94.5, 119.25); the icon of slot k is 106 wide, 136 + 189 · column from the left.
const GridLayoutEngine::Layout referenceGrid = GridLayoutEngine().layout({1512, 982}, 1);

// Ten items: applications a0 ... a9, with folder F at index 3.
Context mainContext(std::optional<std::int64_t> placeholder = std::nullopt, int count = 10) {
    Context context;
    context.kind = DragDropResolver::ContextKind::mainPage(uuid(1));
    // With a count of 3 or less, index 3 is never reached and the page holds applications only.
    for (int i = 0; i < count; ++i) {
        context.items.push_back(i == 3 ? LayoutItem::folder(folderF)
                                       : LayoutItem::app("a" + std::to_string(i)));
    }
    context.grid = referenceGrid;
    context.placeholder = placeholder;
    // Same size as the screen the grid was laid out for, so each icon centre of the grid lies
    // inside the bounds.
    context.surfaceBounds = base::Rect::make(0, 0, 1512, 982);
    return context;
}

// Keeps the main page's grid, so iconCentre gives valid points here too and only the page kind and
// one item differ.
Context folderContext() {
    Context context = mainContext();
    context.kind = DragDropResolver::ContextKind::folderPage(folderF, uuid(2));
    // The page belongs to folder F, so F cannot remain as an item on it.
    context.items[3] = LayoutItem::app("a3");
    return context;
}

// The centre of the icon of `slot`, moved by `dx`.
Point iconCentre(std::int64_t slot, double dx = 0) {
    // For slot 1 this gives x = 136 + 189 + 53 = 378 and y = 135.75 + 53 = 188.75; a negative dx
    // moves into the left half, a positive one into the right.
    const base::Rect icon = referenceGrid.iconFrame(slot);
    return {icon.midX() + dx, icon.midY()};
}

struct SlotCase {
    std::string name;
    Point point;
    std::int64_t slot;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// raw bytes.
void PrintTo(const SlotCase& c, std::ostream* os) {
    *os << c.name;
}

class SlotTable : public ::testing::TestWithParam<SlotCase> {};

TEST_P(SlotTable, HitsCellsByTheirWholeStep) {
    // The slot is row · 7 + column: (300, 300) is 1.09 steps across and 1.12 down from the step
    // box corner, so column 1, row 1, slot 8.
    EXPECT_EQ(DragDropResolver::slot(GetParam().point, referenceGrid), GetParam().slot);
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    CellEdges, SlotTable,
    ::testing::Values(
        SlotCase{"firstStepBoxCorner", {95, 120}, 0},
        SlotCase{"insideTheSpareStepBeforeTheContent", {100, 125}, 0},
        SlotCase{"lastPointOfColumn0", {283, 200}, 0},
        SlotCase{"firstPointOfColumn1", {284, 200}, 1},
        SlotCase{"lastPointOfRow0", {200, 280}, 0},
        SlotCase{"firstPointOfRow1", {200, 281}, 7},
        SlotCase{"column1Row1", {300, 300}, 8},
        SlotCase{"leftOfTheGridClampsToColumn0", {10, 300}, 7},
        SlotCase{"aboveTheGridClampsToRow0", {300, 10}, 1},
        SlotCase{"farRightClampsToTheLastColumn", {5000, 300}, 13},
        SlotCase{"belowTheGridClampsToTheLastRow", {300, 5000}, 29},
        SlotCase{"notANumberCountsAsColumn0", {nan, 300}, 7},
        SlotCase{"notANumberCountsAsRow0", {300, nan}, 1},
        SlotCase{"infinityClampsToTheBorder", {infinity, -infinity}, 6}),
    [](const ::testing::TestParamInfo<SlotCase>& info) { return info.param.name; });
// clang-format on

TEST(DragDropResolverTest, SlotOfAGridWithoutAStepIsColumnAndRow0) {
    GridLayoutEngine::Layout flat = referenceGrid;
    // Neither step is positive, so no column or row can be derived from the point and both fall
    // back to 0.
    flat.cellStep = {0, -5};
    EXPECT_EQ(DragDropResolver::slot({300, 300}, flat), 0);
    // The axes are handled separately: the column falls back to 0, while the row is still (300 -
    // 119.25) / 161 = 1.12, so row 1 and slot 7.
    flat.cellStep = {nan, 161};
    EXPECT_EQ(DragDropResolver::slot({300, 300}, flat), 7);
    // A grid laid out before the view had a size.
    const GridLayoutEngine::Layout unsized = GridLayoutEngine().layout({0, 0}, 1);
    // The column step is 0, giving column 0, but the rows keep a positive step, so y = 300 lies
    // past them and clamps to row 4 of 0 to 4.
    EXPECT_EQ(DragDropResolver::slot({300, 300}, unsized), 7 * 4);
}

// Each case carries its own context, so it can vary the items, placeholder or bounds without
// affecting the others.
struct HoverCase {
    std::string name;
    LayoutItem dragged;
    Point point;
    Context context;
    Hover hover;
};

void PrintTo(const HoverCase& c, std::ostream* os) {
    *os << c.name;
}

class HoverTable : public ::testing::TestWithParam<HoverCase> {};

TEST_P(HoverTable, ResolvesWhatADropWouldDo) {
    const HoverCase& c = GetParam();
    // Slots after a placeholder map to the item one earlier: with the placeholder at 3, slot 5
    // shows item 4, hence a4. Insertion indexes are capped too: the right half of slot 34 on a
    // full page of 35 would give 35 but yields 34.
    EXPECT_EQ(DragDropResolver::hover(c.dragged, c.point, c.context), c.hover);
}

// Icon squares are 106 wide: the middle that combines runs from 23.32 to 82.68 points in.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Drops, HoverTable,
    ::testing::Values(
        HoverCase{"outsideTheSurface", draggedApp, iconCentre(1), [] {
                      // The pointer is at x = 378, beyond the narrowed width of 200; the next case
                      // uses the same point with full bounds and stacks.
                      Context c = mainContext();
                      c.surfaceBounds = base::Rect::make(0, 0, 200, 200);
                      return c; }(), Hover::none()},
        HoverCase{"appOntoAppStacks", draggedApp, iconCentre(1), mainContext(),
                  Hover::stackOn("a1")},
        HoverCase{"appOntoFolderGoesIn", draggedApp, iconCentre(3), mainContext(),
                  Hover::intoFolder(folderF)},
        HoverCase{"justInsideTheMiddle", draggedApp, {136 + 189 + 24, iconCentre(1).y},
                  mainContext(), Hover::stackOn("a1")},
        HoverCase{"justOutsideTheMiddleOnTheLeft", draggedApp, {136 + 189 + 22, iconCentre(1).y},
                  mainContext(), Hover::insertion(1)},
        HoverCase{"justOutsideTheMiddleOnTheRight", draggedApp, {136 + 189 + 84, iconCentre(1).y},
                  mainContext(), Hover::insertion(2)},
        HoverCase{"belowTheMiddleInTheNameLeftHalf", draggedApp, {iconCentre(1).x - 10, 250},
                  mainContext(), Hover::insertion(1)},
        HoverCase{"belowTheMiddleInTheNameRightHalf", draggedApp, {iconCentre(1).x + 10, 250},
                  mainContext(), Hover::insertion(2)},
        HoverCase{"folderNeverCombinesLeftHalf", draggedFolder, iconCentre(1, -10), mainContext(),
                  Hover::insertion(1)},
        HoverCase{"folderNeverCombinesRightHalf", draggedFolder, iconCentre(3, 10), mainContext(),
                  Hover::insertion(4)},
        HoverCase{"appsDoNotStackInsideAFolder", draggedApp, iconCentre(1, 10), folderContext(),
                  Hover::insertion(2)},
        HoverCase{"pastTheLastItem", draggedApp, iconCentre(20), mainContext(),
                  Hover::insertion(10)},
        HoverCase{"overThePlaceholder", draggedApp, iconCentre(3), mainContext(3),
                  Hover::insertion(3)},
        HoverCase{"overThePlaceholderWithFewItems", draggedApp, iconCentre(3), mainContext(3, 2),
                  Hover::insertion(2)},
        HoverCase{"afterThePlaceholderItemsShiftBack", draggedApp, iconCentre(5), mainContext(3),
                  Hover::stackOn("a4")},
        HoverCase{"afterThePlaceholderLeftHalf", draggedApp, {136 + 5 * 189 + 5, 200},
                  mainContext(3), Hover::insertion(4)},
        HoverCase{"beforeThePlaceholderNothingShifts", draggedApp, iconCentre(2), mainContext(3),
                  Hover::stackOn("a2")},
        HoverCase{"insertionNeverPassesTheLastSlot", draggedFolder, iconCentre(34, 30),
                  mainContext(std::nullopt, 35), Hover::insertion(34)}),
    [](const ::testing::TestParamInfo<HoverCase>& info) { return info.param.name; });
// clang-format on

TEST(DragDropResolverTest, NotANumberPointerIsNotOverTheGrid) {
    // Unlike slot(), which turns such a coordinate into column or row 0, hover must not pick a
    // target from it.
    EXPECT_EQ(DragDropResolver::hover(draggedApp, {nan, nan}, mainContext()), Hover::none());
}

TEST(DragDropResolverTest, FolderDropsLandOnTheLastShownPage) {
    const core::FolderPage first{uuid(0x21), {"x"}};
    const core::FolderPage second{uuid(0x22), {"y"}};
    const core::LayoutFolder folder{folderF, "F", core::FolderRole::user, {first, second}};

    // The second argument lists the shown pages; the folder's own last page is second, so getting
    // first proves that the shown list takes precedence.
    EXPECT_EQ(DragDropResolver::folderDropDestination(folder, {first}),
              core::ContainerID::folderPage(folderF, first.id));
    // A folder whose pages are all hidden still takes drops, on its own last page.
    EXPECT_EQ(DragDropResolver::folderDropDestination(folder, {}),
              core::ContainerID::folderPage(folderF, second.id));
    // With no shown page and no page of its own, the folder has nowhere to put the item, so there
    // is no destination.
    const core::LayoutFolder empty{folderF, "F", core::FolderRole::user, {}};
    EXPECT_EQ(DragDropResolver::folderDropDestination(empty, {}), std::nullopt);
}

} // namespace
} // namespace velmora::presentation
