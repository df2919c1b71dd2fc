#pragma once

#include <memory>

namespace velmora::ui {

class Image;

// Whole-image filters over bitmaps: aspect fill, Gaussian blur and colour controls. Each answers
// a new image in the source's colour space, or nothing when an input is unusable. Any thread;
// an implementation keeps no state between calls.
class ImageFiltering {
public:
    virtual ~ImageFiltering() = default;

    // `image` scaled by the same factor on both axes until it covers `pixelWidth` ×
    // `pixelHeight`, centred, and cropped to that size.
    virtual std::shared_ptr<const Image> aspectFilled(const std::shared_ptr<const Image>& image,
                                                      int pixelWidth, int pixelHeight) const = 0;
    // `image` blurred by a Gaussian of standard deviation `radius` pixels, same size. The edge
    // pixels repeat outward (the image is clamped to its extent), so the borders keep their
    // brightness instead of fading into transparency. A radius beyond the longer side blurs as
    // that side.
    virtual std::shared_ptr<const Image> gaussianBlurred(const std::shared_ptr<const Image>& image,
                                                         double radius) const = 0;
    // Colour controls on the unpremultiplied colour: mixed with its luminance by `saturation`
    // (0 grey, 1 unchanged), shifted by `brightness` (-1 to 1), stretched about mid-grey by
    // `contrast` (1 unchanged), then clamped to the range; alpha is kept.
    virtual std::shared_ptr<const Image> colorControlled(const std::shared_ptr<const Image>& image,
                                                         double brightness, double saturation,
                                                         double contrast) const = 0;
};

} // namespace velmora::ui
