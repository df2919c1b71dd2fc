#pragma once

#include "platform/ui/ImageFiltering.h"

namespace velmora::qt {

// The toolkit's image filters over QImage pixels, on any thread. The blur is three box passes
// per axis (a close approximation of a Gaussian) with the edge pixels repeated outward; a wide
// one runs on a copy reduced by up to 8 and is enlarged back smoothly.
class QtImageFilter final : public ui::ImageFiltering {
public:
    std::shared_ptr<const ui::Image> aspectFilled(const std::shared_ptr<const ui::Image>& image,
                                                  int pixelWidth, int pixelHeight) const override;
    std::shared_ptr<const ui::Image> gaussianBlurred(const std::shared_ptr<const ui::Image>& image,
                                                     double radius) const override;
    std::shared_ptr<const ui::Image> colorControlled(const std::shared_ptr<const ui::Image>& image,
                                                     double brightness, double saturation,
                                                     double contrast) const override;
};

} // namespace velmora::qt
