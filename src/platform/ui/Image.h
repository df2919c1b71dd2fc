#pragma once

#include "platform/ui/ColorSpace.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace velmora::ui {

// An immutable bitmap: width × height pixels of premultiplied ARGB, one 32-bit word per pixel
// (0xAARRGGBB as a native-endian integer), rows of bytesPerRow bytes, tagged with its colour
// space. Images have identity: they are shared as std::shared_ptr<const Image> and compared by
// that pointer (the same image object), never copied. Any thread.
class Image {
public:
    // An image that owns `pixels` (width × height words, row after row); nullptr when the sizes
    // do not fit.
    static std::shared_ptr<const Image> make(int width, int height, ColorSpace space,
                                             std::vector<std::uint32_t> pixels);
    // An image over pixels that `owner` keeps alive (a decoder's buffer, without a copy);
    // nullptr when the sizes do not fit.
    static std::shared_ptr<const Image> wrap(int width, int height, std::size_t bytesPerRow,
                                             ColorSpace space, const std::uint32_t* pixels,
                                             std::shared_ptr<const void> owner);

    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t bytesPerRow() const { return bytesPerRow_; }
    ColorSpace colorSpace() const { return colorSpace_; }
    // The first pixel of row `y` (0 at the top).
    const std::uint32_t* row(int y) const;
    // The pixel at (x, y).
    std::uint32_t pixel(int x, int y) const { return row(y)[x]; }
    // The alpha (0 to 255) of the pixel at (x, y).
    int alphaAt(int x, int y) const { return static_cast<int>(pixel(x, y) >> 24); }

private:
    Image(int width, int height, std::size_t bytesPerRow, ColorSpace space,
          const std::uint32_t* pixels, std::shared_ptr<const void> owner);

    int width_ = 0;
    int height_ = 0;
    std::size_t bytesPerRow_ = 0;
    ColorSpace colorSpace_ = ColorSpace::sRGB;
    const std::uint32_t* pixels_ = nullptr; // not owned: `owner_` keeps it alive
    std::shared_ptr<const void> owner_;
};

} // namespace velmora::ui
