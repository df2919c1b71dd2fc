#pragma once

namespace velmora::ui {

// The colour space an image's or a window's pixel values are meant in. Device RGB is the
// display's own space without a profile; on this platform it is treated as sRGB when drawing.
enum class ColorSpace { deviceRGB, sRGB, displayP3 };

} // namespace velmora::ui
