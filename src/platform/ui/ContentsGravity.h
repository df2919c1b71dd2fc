#pragma once

namespace velmora::ui {

// How a layer's contents image is fitted into its bounds: stretched to fill them, scaled to
// fit inside keeping its aspect, scaled to cover them keeping its aspect (cropped), or centred
// at its own size (its pixels divided by the contents scale).
enum class ContentsGravity { resize, resizeAspect, resizeAspectFill, center };

} // namespace velmora::ui
