#pragma once

#include "base/Geometry.h"

#include <cstdint>

namespace velmora::presentation {

// The design constants the launcher's whole scene is drawn from. Lengths are points at the
// reference screen size; a "fraction of the height" is a fraction of the screen height, kept as
// the exact quotient of the 982-point reference height so that the reference screen gets whole
// and half points. The grid layout engine scales a copy per screen; nothing else varies it.
struct VisualProfile {
    // The one profile in use: every field at its default. Made once, on first use.
    static const VisualProfile& defaultProfile();

    // Grid dimensions and icon growth.
    std::int64_t mainColumns = 7;
    std::int64_t mainRows = 5;
    double maxIconGrowth = 1.6;
    std::int64_t folderColumns = 7;
    std::int64_t folderRows = 4;
    // Icons and names.
    double iconSize = 106;
    double nameFontSize = 13;
    double nameFontWeight = 0.23;
    double nameGap = 4;
    double minimumNameFontSize = 11;
    double nameLineHeight = 1.35;
    // Gaps between cells, rows and the chrome around the grid.
    double horizontalCellGap = 8;
    double minimumRowGap = 4;
    double searchGridGap = 12;
    double pageGridGap = 12;
    double folderGridInset = 8;
    double cellExtraWidth = 60;
    double horizontalInsetFraction = 0.125;
    double firstIconCenterFraction = 188.75 / 982;
    double rowStepFraction = 161.0 / 982;
    base::Size referenceSize = {1512, 982};
    // Page dots (never scaled).
    double pageDotDiameter = 7;
    double pageDotGap = 10;
    double pageDotBottomFraction = 28.0 / 982;
    // The search field and its chrome.
    base::Size searchSize = {242, 40};
    double searchTopFraction = 49.0 / 982;
    double searchContentHeight = 22;
    double searchHorizontalInset = 10;
    double searchFontSize = 14;
    double searchIconPointSize = 15;
    double searchCornerRadius = 20;
    double searchBackgroundWhite = 0.55;
    double searchBackgroundAlpha = 0.16;
    double searchBorderAlpha = 0.28;
    // The desktop backdrop, and the plain colour shown where there is none.
    double backgroundBlurRadius = 110;
    double backgroundBrightness = -0.12;
    double backgroundSaturation = 0.85;
    double backgroundFallbackWhite = 0.07;
    double backgroundFallbackAlpha = 0.98;
    // Folder tiles on the grid.
    std::int64_t folderThumbnailColumns = 3;
    std::int64_t folderThumbnailLimit = 9;
    double folderTileFraction = 0.8;
    double folderTileCornerFraction = 0.225;
    double folderTileDarkAlpha = 0.1;
    double folderMiniCanvasFraction = 0.25;
    double folderMiniStepFraction = 22.0 / 85;
    // The open-folder panel.
    double folderPlateInsetFraction = 0.0625;
    double folderPlateTopFraction = 200.0 / 982;
    double folderPlateBottomFraction = 856.0 / 982;
    double folderTitleCenterFraction = 155.5 / 982;
    double folderFirstIconCenterFraction = 273.5 / 982;
    double folderCornerRadius = 37;
    double folderTitleFontSize = 25;
    double folderPlateDarkAlpha = 0.1;
    double folderRimAlpha = 0.42;
    // The empty state.
    double emptyGlyphBoxSize = 98;
    double emptyTextFontSize = 21;

    // True when every field is equal (doubles compared numerically).
    friend bool operator==(const VisualProfile&, const VisualProfile&) = default;
};

} // namespace velmora::presentation
