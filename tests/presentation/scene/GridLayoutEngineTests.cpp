#include "presentation/scene/GridLayoutEngine.h"

#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace velmora::presentation {
namespace {

using base::Point;
using base::Rect;
using base::Size;
using scenetest::near;

struct GridCase {
    std::string name;
    Size screen;
    std::optional<std::int64_t> columns;
    std::optional<std::int64_t> rows;
    double icon;
    double nameFont;
    Size cellContent;
    Size cellStep;
    Point origin;
    Rect search;
};

void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.name;
}

class GridLayoutTable : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridLayoutTable, ComputesTheGridFromTheProfile) {
    const GridCase& c = GetParam();
    const GridLayoutEngine::Layout layout =
        GridLayoutEngine().layout(c.screen, 1, c.columns, c.rows);

    EXPECT_EQ(layout.screenSize, c.screen);
    EXPECT_EQ(layout.columns, c.columns.value_or(7));
    EXPECT_EQ(layout.rows, c.rows.value_or(5));
    EXPECT_TRUE(near(layout.profile.iconSize, c.icon));
    EXPECT_TRUE(near(layout.profile.nameFontSize, c.nameFont));
    EXPECT_TRUE(near(layout.cellContentSize.width, c.cellContent.width));
    EXPECT_TRUE(near(layout.cellContentSize.height, c.cellContent.height));
    EXPECT_TRUE(near(layout.cellStep.width, c.cellStep.width));
    EXPECT_TRUE(near(layout.cellStep.height, c.cellStep.height));
    EXPECT_TRUE(near(layout.gridOrigin.x, c.origin.x));
    EXPECT_TRUE(near(layout.gridOrigin.y, c.origin.y));
    EXPECT_TRUE(near(layout.searchFieldFrame, c.search));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    ReferenceScreens, GridLayoutTable,
    ::testing::Values(
        // The design screen: the design row step fits above the dots.
        GridCase{"reference", {1512, 982}, std::nullopt, std::nullopt, 106, 13,
                 {166, 128}, {189, 161}, {106, 135.75}, Rect::make(635, 49, 242, 40)},
        // Larger screens never grow the design; only the positions spread.
        GridCase{"doubleReference", {3024, 1964}, 7, 5, 106, 13,
                 {166, 128}, {378, 322}, {295, 324.5}, Rect::make(1391, 98, 242, 40)},
        // Half scale: the search field stops at 0.75, the name font at its minimum.
        GridCase{"halfReference", {756, 491}, 7, 5, 53, 11,
                 {83, 70}, {94.5, 80.5}, {53, 67.875}, Rect::make(287.25, 24.5, 181.5, 30)},
        // Fewer columns and rows: icons grow by min(1.6, 8/6, 5/4).
        GridCase{"fiveByFour", {1512, 982}, 5, 4, 132.5, 13,
                 {192.5, 154.5}, {252, 201.25}, {155.75, 142.625}, Rect::make(635, 49, 242, 40)},
        // More columns and rows: icons shrink by min(8/10, 5/6).
        GridCase{"nineBySix", {1512, 982}, 9, 6, 84.8, 13,
                 {143.2, 106.8}, {151.2, 161.0 * 5 / 6}, {79.6, 108.25 + 161.0 * 5 / 12 - 42.4},
                 Rect::make(635, 49, 242, 40)},
        // Quarter scale: the first row is pushed below the search field, and the rows close
        // up to the minimum gap.
        GridCase{"quarterReference", {378, 245.5}, 7, 5, 26.5, 11,
                 {41.5, 42.5}, {47.25, 43.5}, {26.5, 45.25}, Rect::make(98.25, 12.25, 181.5, 30)},
        // Rows close up to what fits above the dots, still above the minimum gap.
        GridCase{"closingUp", {453.6, 294.6}, 5, 4, 39.75, 11,
                 {57.75, 55.95}, {75.6, 174.85 / 3}, {46.725, 48.3},
                 Rect::make(136.05, 14.7, 181.5, 30)},
        // Twenty rows cannot fit: the step stops at the minimum row gap plus a cell.
        GridCase{"twentyRows", {1512, 982}, 7, 20, 26.5, 13,
                 {86.5, 48.5}, {189, 52.5}, {145.75, 115.125}, Rect::make(635, 49, 242, 40)}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return info.param.name; });
// clang-format on

TEST(GridLayoutEngineTest, PageDotsAreCentredSquaresAboveTheBottom) {
    const GridLayoutEngine engine;
    const auto three = engine.layout({1512, 982}, 3).pageDotFrames;
    ASSERT_EQ(three.size(), 3u);
    EXPECT_TRUE(near(three[0], Rect::make(735.5, 950.5, 7, 7)));
    EXPECT_TRUE(near(three[1], Rect::make(752.5, 950.5, 7, 7)));
    EXPECT_TRUE(near(three[2], Rect::make(769.5, 950.5, 7, 7)));

    const auto none = engine.layout({1512, 982}, 0).pageDotFrames;
    ASSERT_EQ(none.size(), 1u);
    EXPECT_TRUE(near(none[0], Rect::make(752.5, 950.5, 7, 7)));
}

TEST(GridLayoutEngineTest, ScaledProfileReplacesOnlyTheScaledFields) {
    const GridLayoutEngine::Layout layout = GridLayoutEngine().layout({756, 491}, 1);
    VisualProfile expected = VisualProfile::defaultProfile();
    expected.iconSize = 53;
    expected.nameFontSize = 11;
    expected.nameGap = 2;
    EXPECT_EQ(layout.profile, expected);
}

TEST(GridLayoutEngineTest, CellAndIconFramesFollowTheGrid) {
    const GridLayoutEngine::Layout layout = GridLayoutEngine().layout({1512, 982}, 1);
    // Slot 8 is column 1 of row 1.
    EXPECT_TRUE(near(layout.cellFrame(8), Rect::make(295, 296.75, 166, 128)));
    EXPECT_TRUE(near(layout.iconFrame(8), Rect::make(325, 296.75, 106, 106)));
    // On a narrow cell the icon shrinks to the cell's width.
    const GridLayoutEngine::Layout narrow = GridLayoutEngine().layout({1512, 982}, 1, 100, 5);
    EXPECT_LT(narrow.cellContentSize.width, narrow.profile.iconSize);
    EXPECT_EQ(narrow.iconFrame(0).width(), narrow.cellContentSize.width);
}

struct FolderCase {
    std::string name;
    Size screen;
    Rect plate;
    double titleFont;
    Rect title;
    double cornerRadius;
    Point gridOrigin;
    double rowStep;
    double pageDotY;
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class FolderGeometryTable : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FolderGeometryTable, PlacesThePanelFromTheProfile) {
    const FolderCase& c = GetParam();
    const GridLayoutEngine engine;
    const GridLayoutEngine::FolderGeometry folder = engine.folderGeometry(c.screen, 2);
    const GridLayoutEngine::Layout main = engine.layout(c.screen, 2);

    EXPECT_TRUE(near(folder.plateFrame, c.plate));
    EXPECT_TRUE(near(folder.titleFontSize, c.titleFont));
    EXPECT_TRUE(near(folder.titleFrame, c.title));
    EXPECT_TRUE(near(folder.cornerRadius, c.cornerRadius));
    EXPECT_TRUE(near(folder.pageDotY, c.pageDotY));
    EXPECT_EQ(folder.grid.columns, 7);
    EXPECT_EQ(folder.grid.rows, 4);
    EXPECT_TRUE(near(folder.grid.gridOrigin.x, c.gridOrigin.x));
    EXPECT_TRUE(near(folder.grid.gridOrigin.y, c.gridOrigin.y));
    EXPECT_TRUE(near(folder.grid.cellStep.height, c.rowStep));
    // The folder keeps the main grid's cells, icon and horizontal step.
    EXPECT_EQ(folder.grid.cellContentSize, main.cellContentSize);
    EXPECT_EQ(folder.grid.cellStep.width, main.cellStep.width);
    EXPECT_EQ(folder.grid.profile, main.profile);
    EXPECT_EQ(folder.grid.pageDotFrames, main.pageDotFrames);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    ReferenceScreens, FolderGeometryTable,
    ::testing::Values(
        FolderCase{"reference", {1512, 982}, Rect::make(94.5, 200, 1323, 656), 25,
                   Rect::make(94.5, 139, 1323, 33), 37, {106, 220.5}, 161, 838.5},
        // Half scale: the title font, corner radius and dot inset stop at their floors.
        FolderCase{"halfReference", {756, 491}, Rect::make(47.25, 100, 661.5, 328), 15,
                   Rect::make(47.25, 67.75, 661.5, 20), 22.2, {53, 110.25}, 80.5, 414}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return info.param.name; });
// clang-format on

bool allFinite(const GridLayoutEngine::Layout& l) {
    bool finite = std::isfinite(l.profile.iconSize) && std::isfinite(l.profile.nameFontSize) &&
                  std::isfinite(l.profile.nameGap) && std::isfinite(l.cellContentSize.width) &&
                  std::isfinite(l.cellContentSize.height) && std::isfinite(l.cellStep.width) &&
                  std::isfinite(l.cellStep.height) && std::isfinite(l.gridOrigin.x) &&
                  std::isfinite(l.gridOrigin.y) && std::isfinite(l.searchFieldFrame.origin.x) &&
                  std::isfinite(l.searchFieldFrame.origin.y);
    for (const Rect& dot : l.pageDotFrames) {
        finite = finite && std::isfinite(dot.origin.x) && std::isfinite(dot.origin.y);
    }
    return finite;
}

TEST(GridLayoutEngineTest, ScreenWithoutASizeGivesFiniteGeometry) {
    const GridLayoutEngine engine;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();

    const GridLayoutEngine::Layout zero = engine.layout({0, 0}, 2);
    EXPECT_TRUE(allFinite(zero));
    EXPECT_EQ(zero.cellStep.width, 0);
    // A size that is not a number is treated as no size at all.
    EXPECT_EQ(engine.layout({nan, nan}, 2), zero);
    EXPECT_EQ(engine.layout({infinity, nan}, 2), zero);

    const GridLayoutEngine::FolderGeometry folder = engine.folderGeometry({nan, 0}, 2);
    EXPECT_TRUE(allFinite(folder.grid));
    EXPECT_TRUE(std::isfinite(folder.plateFrame.size.height));
    EXPECT_TRUE(std::isfinite(folder.titleFrame.origin.y));
    EXPECT_TRUE(std::isfinite(folder.pageDotY));
}

TEST(GridLayoutEngineDeathTest, EmptyGridIsRefusedAndNeverDividesByZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const GridLayoutEngine engine;
    // Asserted in debug builds; a release build lays the grid out as one column and one row.
    EXPECT_DEBUG_DEATH(
        {
            const GridLayoutEngine::Layout layout = engine.layout({1512, 982}, 1, 0, 0);
            EXPECT_TRUE(allFinite(layout));
            EXPECT_EQ(layout.columns, 1);
            EXPECT_EQ(layout.rows, 1);
        },
        "columns");
}

} // namespace
} // namespace velmora::presentation
