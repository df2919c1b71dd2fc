#pragma once

#include "platform/ui/ColorSpace.h"
#include "platform/ui/Font.h"

#include <memory>
#include <string_view>

namespace velmora::ui {

class Image;
class Layer;

// Draws layer trees and images into new images, the way windows draw them: baked shadows,
// composed icons, rasterised text. Any thread, for a tree that thread owns.
class ImageRendering {
public:
    virtual ~ImageRendering() = default;

    // `root` and its sublayers drawn with their model values (animations are not applied) into
    // an image of `pixelWidth` × `pixelHeight` pixels at `scale` pixels per point in `space`.
    // The root's own bounds are the image's coordinates (its position and transform are not
    // applied); y runs down from the top. Nothing when a size is not positive.
    virtual std::shared_ptr<const Image> render(const Layer& root, int pixelWidth, int pixelHeight,
                                                double scale, ColorSpace space) const = 0;
    // The image in `space`: the same image object when it already is in it, otherwise a copy
    // converted into it; nothing when the conversion fails.
    virtual std::shared_ptr<const Image> colorMatched(const std::shared_ptr<const Image>& image,
                                                      ColorSpace space) const = 0;
    // A copy of `image` resampled smoothly to `pixelWidth` × `pixelHeight` pixels.
    virtual std::shared_ptr<const Image> scaled(const std::shared_ptr<const Image>& image,
                                                int pixelWidth, int pixelHeight) const = 0;
    // The system symbol `name` ("magnifyingglass") drawn in opaque black on transparency for a
    // font of `pointSize` and `weight`, at `scale` pixels per point (the image's size in points
    // is its pixel size divided by `scale`); nothing for a symbol the platform does not draw or
    // a size that is not positive.
    virtual std::shared_ptr<const Image> symbolImage(std::string_view name, double pointSize,
                                                     Font::Weight weight, double scale) const {
        (void)name, (void)pointSize, (void)weight, (void)scale;
        return nullptr;
    }
};

} // namespace velmora::ui
