#pragma once

#include "platform/ui/ImageRendering.h"

namespace velmora::qt {

// Draws layer trees and images into new images with the compositor, on any thread.
class QtImageRenderer final : public ui::ImageRendering {
public:
    std::shared_ptr<const ui::Image> render(const ui::Layer& root, int pixelWidth, int pixelHeight,
                                            double scale, ui::ColorSpace space) const override;
    std::shared_ptr<const ui::Image> colorMatched(const std::shared_ptr<const ui::Image>& image,
                                                  ui::ColorSpace space) const override;
    std::shared_ptr<const ui::Image> scaled(const std::shared_ptr<const ui::Image>& image,
                                            int pixelWidth, int pixelHeight) const override;
    // Draws "magnifyingglass" (a ring and a handle) and "square.grid.3x3.fill" (nine filled
    // squares); no other symbol.
    std::shared_ptr<const ui::Image> symbolImage(std::string_view name, double pointSize,
                                                 ui::Font::Weight weight,
                                                 double scale) const override;
};

} // namespace velmora::qt
