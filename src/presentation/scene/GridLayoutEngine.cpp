/*
 * Computes the rectangles of a launcher page and of the open-folder panel from a visual profile, a
 * screen size and a page count. layout() first derives the scale, then places the page dots and
 * the search field, and fits the cells between them. folderGeometry() starts from a finished main
 * layout and replaces only its column and row counts, its vertical origin and its vertical step.
 * The Layout methods turn a slot index into rectangles from the stored origin and steps alone.
 */
#include "presentation/scene/GridLayoutEngine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace velmora::presentation {

namespace {

// Grid counts are validated upstream; in a release build a bad one still must not divide by 0.
std::int64_t atLeastOne(std::int64_t count) {
    return std::max<std::int64_t>(count, 1);
}

// A view that has not been laid out yet may report a size that is not a number.
double finiteOrZero(double extent) {
    return std::isfinite(extent) ? extent : 0;
}

double asDouble(std::int64_t count) {
    return static_cast<double>(count);
}

// The row is centred on the screen: 3 dots of diameter 8 with a gap of 10 take 2 · 10 + 3 · 8 =
// 44, and neighbours start 18 apart. At least one frame comes back, which layout() relies on when
// it reads the first one.
std::vector<base::Rect> pageDotFrames(const VisualProfile& profile, base::Size screen,
                                      std::int64_t pageCount) {
    const std::int64_t dots = atLeastOne(pageCount);
    const double diameter = profile.pageDotDiameter;
    const double gap = profile.pageDotGap;
    // The bottom fraction locates the dots' centre line, so half a diameter is taken off to get
    // the top edge.
    const double top = screen.height * (1 - profile.pageDotBottomFraction) - diameter / 2;
    const double rowWidth = asDouble(dots - 1) * gap + asDouble(dots) * diameter;
    const double firstX = (screen.width - rowWidth) / 2;
    std::vector<base::Rect> frames;
    frames.reserve(static_cast<std::size_t>(dots));
    for (std::int64_t i = 0; i < dots; ++i) {
        frames.push_back(
            base::Rect::make(firstX + asDouble(i) * (diameter + gap), top, diameter, diameter));
    }
    return frames;
}

base::Rect searchFieldFrame(const VisualProfile& profile, base::Size screen, double scale) {
    // The field never shrinks below three quarters of its design size.
    const double factor = std::max(scale, 0.75);
    const double width = profile.searchSize.width * factor;
    const double height = profile.searchSize.height * factor;
    return base::Rect::make((screen.width - width) / 2, screen.height * profile.searchTopFraction,
                            width, height);
}

// Rows close up when the design step does not fit above `bottomLimit`, never below the minimum
// row gap.
double rowStep(const VisualProfile& profile, double scale, double cellHeight, double originY,
               double bottomLimit, std::int64_t rows, double designStep) {
    // The last row starts rows - 1 steps below the origin and must still fit its cell above the
    // limit. With a limit of 900, an origin at 200, cells of 100 and 5 rows this gives 600 / 4 =
    // 150. A single row divides by 1.
    const double available =
        (bottomLimit - cellHeight - originY) / asDouble(std::max<std::int64_t>(rows - 1, 1));
    // The design step is an upper bound, but the minimum gap wins over both: rows may then run
    // past `bottomLimit` instead of overlapping.
    return std::max(profile.minimumRowGap * scale + cellHeight, std::min(available, designStep));
}

} // namespace

// With 7 columns, slot 9 is column 2 of row 1. `rows` is not consulted, so slots beyond the last
// row get frames further down.
base::Rect GridLayoutEngine::Layout::cellFrame(std::int64_t slot) const {
    assert(slot >= 0);
    const std::int64_t perRow = atLeastOne(columns);
    const std::int64_t column = slot % perRow;
    const std::int64_t row = slot / perRow;
    return base::Rect{base::Point{gridOrigin.x + asDouble(column) * cellStep.width,
                                  gridOrigin.y + asDouble(row) * cellStep.height},
                      cellContentSize};
}

// `profile.iconSize` is the scaled size that layout() stored, not the design size; the cell can
// still be narrower when columns are tight.
double GridLayoutEngine::Layout::iconSide() const {
    return std::min({cellContentSize.width, cellContentSize.height, profile.iconSize});
}

base::Rect GridLayoutEngine::Layout::iconFrame(std::int64_t slot) const {
    const base::Rect cell = cellFrame(slot);
    const double side = iconSide();
    return base::Rect::make(cell.origin.x + (cell.size.width - side) / 2, cell.origin.y, side,
                            side);
}

GridLayoutEngine::GridLayoutEngine(VisualProfile profile) : profile_(profile) {
    assert(profile_.mainColumns >= 1 && profile_.mainRows >= 1);
    assert(profile_.folderColumns >= 1 && profile_.folderRows >= 1);
    assert(profile_.referenceSize.width > 0 && profile_.referenceSize.height > 0);
}

// The tighter axis decides: a screen half as high and three quarters as wide as the reference
// gives 0.5. Larger screens stay at 1.
double GridLayoutEngine::scaleFor(base::Size screen) const {
    return std::min({screen.height / profile_.referenceSize.height,
                     screen.width / profile_.referenceSize.width, 1.0});
}

GridLayoutEngine::Layout GridLayoutEngine::layout(base::Size screenSize, std::int64_t pageCount,
                                                  std::optional<std::int64_t> columns,
                                                  std::optional<std::int64_t> rows) const {
    assert(columns.value_or(1) >= 1 && rows.value_or(1) >= 1);
    const VisualProfile& p = profile_;
    const base::Size screen{finiteOrZero(screenSize.width), finiteOrZero(screenSize.height)};
    const double w = screen.width;
    const double h = screen.height;
    const std::int64_t c = atLeastOne(columns.value_or(p.mainColumns));
    const std::int64_t r = atLeastOne(rows.value_or(p.mainRows));
    const double referenceColumns = asDouble(atLeastOne(p.mainColumns));
    const double referenceRows = asDouble(atLeastOne(p.mainRows));

    const double s = scaleFor(screen);
    std::vector<base::Rect> dots = pageDotFrames(p, screen, pageCount);
    const double dotRowTop = dots.front().origin.y;
    const base::Rect search = searchFieldFrame(p, screen, s);

    const double nameFont = std::max(p.nameFontSize * s, p.minimumNameFontSize);
    // Fewer columns or rows than the design make icons larger (up to the growth cap).
    const double growth = std::min(
        {p.maxIconGrowth, (referenceColumns + 1) / asDouble(c + 1), referenceRows / asDouble(r)});
    // For a 7 by 5 design shown as 5 by 4 the ratios are 8 / 6 and 5 / 4, so growth is 1.25 unless
    // the cap is lower. A denser grid than the design brings it below 1.
    const double icon = p.iconSize * growth * s;
    const double nameGap = p.nameGap * s;
    // Built from the font after its minimum was applied, so names that stopped shrinking still get
    // their full height.
    const double cellHeight = nameGap + icon + std::ceil(p.nameLineHeight * nameFont);

    // Column centres sit at (i + 1) · w / (C + 1).
    const double columnStep = w / asDouble(c + 1);
    // The second bound keeps the scaled horizontal gap between neighbouring cells even when the
    // icon alone would fill the step.
    const double cellWidth =
        std::min(icon + p.cellExtraWidth * s, columnStep - p.horizontalCellGap * s);

    // The R rows share the height that the design's rows would take.
    const double baseStep = h * p.rowStepFraction;
    // With a base step of 100 and 5 design rows, 4 rows get 125 each. The band starts half a base
    // step above the design's first icon centre, so with the design's row count `designCenter` is
    // exactly that centre.
    const double designStep = baseStep * referenceRows / asDouble(r);
    const double bandTop = h * p.firstIconCenterFraction - baseStep / 2;
    const double designCenter = bandTop + designStep / 2;
    // The search field stops shrinking before the icons do, so on small screens the design centre
    // could put row 0 under it. The lower of the two positions wins.
    const double clearOfSearch = search.maxY() + p.searchGridGap * s + icon / 2;
    const double firstRowCenter = std::max(designCenter, clearOfSearch);

    // The first column centre lies one step from the left edge, and the icon touches the top of
    // its cell, hence the two half extents.
    const base::Point origin{columnStep - cellWidth / 2, firstRowCenter - icon / 2};
    const double bottomLimit = dotRowTop - p.pageGridGap * s;
    const double step = rowStep(p, s, cellHeight, origin.y, bottomLimit, r, designStep);

    Layout result;
    result.profile = p;
    result.profile.iconSize = icon;
    result.profile.nameFontSize = nameFont;
    result.profile.nameGap = nameGap;
    result.screenSize = screen;
    result.searchFieldFrame = search;
    result.pageDotFrames = std::move(dots);
    result.columns = c;
    result.rows = r;
    result.cellContentSize = base::Size{cellWidth, cellHeight};
    result.cellStep = base::Size{columnStep, step};
    result.gridOrigin = origin;
    return result;
}

GridLayoutEngine::FolderGeometry GridLayoutEngine::folderGeometry(base::Size screenSize,
                                                                  std::int64_t pageCount) const {
    const VisualProfile& p = profile_;
    // Without column or row counts this uses the profile's main grid. `pageCount` affects only the
    // dot frames, which keep their main-page position; the folder's own dots use `pageDotY`.
    Layout grid = layout(screenSize, pageCount);
    // Read from the layout, not from the argument, because non-finite extents have already become
    // 0 there.
    const double w = grid.screenSize.width;
    const double h = grid.screenSize.height;
    const double s = scaleFor(grid.screenSize);

    const double plateX = w * p.folderPlateInsetFraction;
    const double plateY = h * p.folderPlateTopFraction;
    const base::Rect plate =
        base::Rect::make(plateX, plateY, w - 2 * plateX, h * p.folderPlateBottomFraction - plateY);

    const double titleFont = std::max(p.folderTitleFontSize * s, 15.0);
    const double titleBand = std::ceil(1.3 * titleFont);
    const base::Rect title = base::Rect::make(
        plate.minX(), h * p.folderTitleCenterFraction - titleBand / 2, plate.width(), titleBand);

    // The folder grid keeps the main grid's cells and horizontal placement.
    const double icon = grid.profile.iconSize;
    const double cellHeight = grid.cellContentSize.height;
    const std::int64_t folderRows = atLeastOne(p.folderRows);
    grid.columns = atLeastOne(p.folderColumns);
    grid.rows = folderRows;
    // Must be set before rowStep() runs, which measures the free height from this origin. The x
    // origin stays that of the main grid.
    grid.gridOrigin.y = h * p.folderFirstIconCenterFraction - icon / 2;
    // The main grid's step serves as the design step here, so folder rows are spaced no wider than
    // main rows unless the minimum gap demands it.
    grid.cellStep.height =
        rowStep(p, s, cellHeight, grid.gridOrigin.y, plate.maxY() - p.folderGridInset * s,
                folderRows, grid.cellStep.height);

    FolderGeometry result;
    result.plateFrame = plate;
    result.titleFrame = title;
    result.titleFontSize = titleFont;
    result.cornerRadius = p.folderCornerRadius * std::max(s, 0.6);
    // The offset from the plate's bottom leads to the dots' centre. At scale 1, with the bottom at
    // 800 and a diameter of 8, the top edge is 800 - 14 - 4 = 782.
    result.pageDotY = plate.maxY() - 14 * std::max(s, 0.75) - p.pageDotDiameter / 2;
    result.grid = std::move(grid);
    return result;
}

} // namespace velmora::presentation
