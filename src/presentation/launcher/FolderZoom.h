#pragma once

#include "base/Geometry.h"
#include "platform/ui/AnimationGroup.h"
#include "platform/ui/Transform3D.h"

#include <optional>

namespace velmora::ui {
class View;
}

namespace velmora::presentation {

// The zoom that grows the folder panel out of its folder's tile on the main grid and shrinks it
// back in, with the fade that goes with it. Pure apart from reading the panel's geometry.
struct FolderZoom {
    FolderZoom() = delete;

    // The key of the zoom on the panel's layer.
    static constexpr const char* key = "folderZoom";
    // How long the panel takes to open and to close.
    static constexpr double openingDuration = 0.26;
    static constexpr double closingDuration = 0.22;

    // The transform that, applied to `panel`'s layer about its anchor point, scales the plate
    // uniformly to the tile's width and puts the plate's centre on the tile's centre. `plate`
    // and `tile` are in the coordinates of the panel's superview (the launcher's root view,
    // which the panel covers). None when either is not wider than zero.
    static std::optional<ui::Transform3D> transform(const ui::View& panel, base::Rect plate,
                                                    base::Rect tile);
    // The opening: from `zoom` to the identity when there is one, fading in during its first
    // half (the whole of it without a zoom).
    static ui::AnimationGroup opening(const std::optional<ui::Transform3D>& zoom);
    // The closing: from the identity to `zoom` when there is one, fading out in its second
    // part (the whole of it without a zoom); it keeps its end until the panel goes.
    static ui::AnimationGroup closing(const std::optional<ui::Transform3D>& zoom);
};

} // namespace velmora::presentation
