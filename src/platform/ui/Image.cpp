/*
 * Builds immutable bitmaps over shared pixel memory. make() and wrap() check the sizes, and the
 * private constructor trusts them; owner_ then keeps the pixels alive for as long as the image.
 */
#include "platform/ui/Image.h"

#include <utility>

namespace velmora::ui {

Image::Image(int width, int height, std::size_t bytesPerRow, ColorSpace space,
             const std::uint32_t* pixels, std::shared_ptr<const void> owner)
    : width_(width), height_(height), bytesPerRow_(bytesPerRow), colorSpace_(space),
      pixels_(pixels), owner_(std::move(owner)) {}

std::shared_ptr<const Image> Image::make(int width, int height, ColorSpace space,
                                         std::vector<std::uint32_t> pixels) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return nullptr;
    }
    auto storage = std::make_shared<const std::vector<std::uint32_t>>(std::move(pixels));
    const std::uint32_t* data = storage->data();
    return std::shared_ptr<const Image>(
        new Image(width, height, static_cast<std::size_t>(width) * 4, space, data, storage));
}

std::shared_ptr<const Image> Image::wrap(int width, int height, std::size_t bytesPerRow,
                                         ColorSpace space, const std::uint32_t* pixels,
                                         std::shared_ptr<const void> owner) {
    if (width <= 0 || height <= 0 || pixels == nullptr ||
        bytesPerRow < static_cast<std::size_t>(width) * 4 || bytesPerRow % 4 != 0) {
        return nullptr;
    }
    return std::shared_ptr<const Image>(
        new Image(width, height, bytesPerRow, space, pixels, std::move(owner)));
}

// y is not checked. With 16 bytes per row, row 2 starts at word 8.
const std::uint32_t* Image::row(int y) const {
    return pixels_ + static_cast<std::size_t>(y) * (bytesPerRow_ / 4);
}

} // namespace velmora::ui
