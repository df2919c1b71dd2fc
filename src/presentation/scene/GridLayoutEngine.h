#pragma once

#include "base/Geometry.h"
#include "presentation/scene/VisualProfile.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace velmora::presentation {

// Turns a screen size, a page count and a grid size into the geometry of one launcher page and
// of the open-folder panel. Coordinates are points with the origin at the top left, y growing
// downwards. Pure: the same inputs give equal results.
class GridLayoutEngine {
public:
    // The geometry of one page of a grid.
    struct Layout {
        // The engine's profile with `iconSize`, `nameFontSize` and `nameGap` scaled for the screen.
        VisualProfile profile;
        base::Size screenSize;
        base::Rect searchFieldFrame;
        std::vector<base::Rect> pageDotFrames; // one square per page, left to right
        std::int64_t columns = 1;
        std::int64_t rows = 1;
        base::Size cellContentSize; // icon plus name area
        base::Size cellStep;        // between the origins of neighbouring cells
        base::Point gridOrigin;     // top left of the content of cell 0

        // The content rectangle of `slot`, counted row by row.
        base::Rect cellFrame(std::int64_t slot) const;
        // The side of an icon: the scaled icon size, shrunk to fit the cell content.
        double iconSide() const;
        // The icon square of `slot`: centred horizontally on the cell content, touching its top.
        base::Rect iconFrame(std::int64_t slot) const;

        friend bool operator==(const Layout&, const Layout&) = default;
    };

    // The geometry of the open-folder panel.
    struct FolderGeometry {
        base::Rect plateFrame;
        base::Rect titleFrame; // the title's band, above the plate
        double titleFontSize = 0;
        double cornerRadius = 0;
        Layout grid;         // the folder's icons inside the plate
        double pageDotY = 0; // top edge of the folder's page dots

        friend bool operator==(const FolderGeometry&, const FolderGeometry&) = default;
    };

    // An engine drawing from `profile`.
    explicit GridLayoutEngine(VisualProfile profile = VisualProfile::defaultProfile());

    // The main grid for `screenSize`; no column or row count means the profile's main grid.
    // Zero pages still show one dot. A screen extent that is not a finite number counts as 0.
    Layout layout(base::Size screenSize, std::int64_t pageCount,
                  std::optional<std::int64_t> columns = std::nullopt,
                  std::optional<std::int64_t> rows = std::nullopt) const;
    // The open-folder panel for `screenSize`, on the main grid's icon size and columns.
    FolderGeometry folderGeometry(base::Size screenSize, std::int64_t pageCount) const;

    // The profile the engine draws from.
    const VisualProfile& profile() const { return profile_; }

private:
    // How far the screen shrinks the design: never above 1.
    double scaleFor(base::Size screenSize) const;

    VisualProfile profile_ = VisualProfile::defaultProfile();
};

} // namespace velmora::presentation
