/*
 * Crops and scales, blurs, and adjusts the colours of toolkit images, returning nullptr for a
 * missing image or unusable parameters. Scaling is left to QImage, while blurring and colour
 * changes work on an unpadded copy of the pixels. The blur approximates a Gaussian with three box
 * passes along the rows, then transposes the picture and repeats them for the columns. Wide blurs
 * run on a reduced copy that is enlarged again at the end. Results keep the source's colour space.
 */
#include "platform/qt/QtImageFilter.h"

#include "platform/qt/QtImage.h"
#include "platform/ui/Image.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace velmora::qt {
namespace {

// A blur keeps at least this standard deviation, in pixels, on the reduced copy it runs on.
constexpr double kPixelsPerReducedSigma = 8;
// A sigma of 100 would ask for a reduction of 12; held to 8, the blur runs at a sigma of about
// 12.5 on the reduced copy.
constexpr int kLargestReduction = 8;

// Premultiplied ARGB words, row after row, without padding.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> words;
};

Pixels pixelsOf(const ui::Image& image) {
    Pixels pixels{image.width(), image.height(), {}};
    pixels.words.reserve(static_cast<std::size_t>(image.width()) *
                         static_cast<std::size_t>(image.height()));
    // Copied row by row because an image's rows may be padded, while these words must follow one
    // another directly.
    for (int y = 0; y < image.height(); ++y) {
        const std::uint32_t* row = image.row(y);
        pixels.words.insert(pixels.words.end(), row, row + image.width());
    }
    return pixels;
}

// The odd box widths whose three passes come closest to a Gaussian of `sigma`.
std::array<int, 3> boxWidths(double sigma) {
    constexpr int passes = 3;
    // For a sigma of 8 this is the root of 257, about 16.03. The even 16 drops to 15, the upper
    // width is 17 and m rounds from 1.5 to 2, giving 15, 15 and 17. A tiny sigma such as 0.1 gives
    // three widths of 1, which leave the picture as it is.
    const double ideal = std::sqrt(12 * sigma * sigma / passes + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) {
        --lower;
    }
    const int upper = lower + 2;
    const double m =
        std::round((12 * sigma * sigma - passes * lower * lower - 4 * passes * lower - 3 * passes) /
                   (-4.0 * lower - 4));
    std::array<int, 3> widths{};
    for (int i = 0; i < passes; ++i) {
        widths[static_cast<std::size_t>(i)] = i < m ? lower : upper;
    }
    return widths;
}

// One box pass along every row of `source` into `target` (same shape); indices beyond a row's
// ends read its end pixels.
void boxRows(const Pixels& source, Pixels& target, int radius) {
    const int width = source.width;
    // An odd width, so the window reaches equally far to both sides of its pixel.
    const auto size = static_cast<std::uint32_t>(2 * radius + 1);
    const auto at = [width](const std::uint32_t* row, int x) {
        return row[std::clamp(x, 0, width - 1)];
    };
    for (int y = 0; y < source.height; ++y) {
        const std::uint32_t* in = source.words.data() + static_cast<std::size_t>(y) * width;
        std::uint32_t* out = target.words.data() + static_cast<std::size_t>(y) * width;
        std::array<std::uint32_t, 4> sum{};
        const auto add = [&sum](std::uint32_t word, int sign) {
            for (int c = 0; c < 4; ++c) {
                const std::uint32_t channel = (word >> (8 * c)) & 0xFFu;
                // Subtraction relies on unsigned wrap-around. The sum itself never drops below
                // zero, because only values added earlier are taken out.
                sum[static_cast<std::size_t>(c)] += sign > 0 ? channel : 0u - channel;
            }
        };
        // Fills the window for pixel 0; positions left of the row repeat its first pixel.
        for (int x = -radius; x <= radius; ++x) {
            add(at(in, x), 1);
        }
        for (int x = 0; x < width; ++x) {
            std::uint32_t word = 0;
            for (int c = 0; c < 4; ++c) {
                // Half the size is added so that the division rounds to nearest. An average of
                // bytes stays within a byte, so channels cannot spill into each other. Colours
                // also stay at or below alpha, since the four channels are averaged and rounded
                // alike.
                word |= ((sum[static_cast<std::size_t>(c)] + size / 2) / size) << (8 * c);
            }
            out[x] = word;
            // Slides the window one pixel on, so the cost per pixel does not depend on the radius.
            // For a row of 10, 20, 30 and radius 1, the first sum is 10 + 10 + 20 = 40, written as
            // 13; adding 30 and removing 10 gives 60, written as 20.
            add(at(in, x + radius + 1), 1);
            add(at(in, x - radius), -1);
        }
    }
}

// Swaps rows and columns so that boxRows can serve for both directions. Applying it twice restores
// the original layout.
Pixels transposed(const Pixels& source) {
    Pixels target{source.height, source.width, std::vector<std::uint32_t>(source.words.size())};
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            target.words[static_cast<std::size_t>(x) * source.height + y] =
                source.words[static_cast<std::size_t>(y) * source.width + x];
        }
    }
    return target;
}

void blurRows(Pixels& pixels, const std::array<int, 3>& widths) {
    Pixels scratch{pixels.width, pixels.height, std::vector<std::uint32_t>(pixels.words.size())};
    for (const int width : widths) {
        boxRows(pixels, scratch, (width - 1) / 2);
        // The swap makes each pass read the previous one's output, and leaves the final result in
        // `pixels`.
        std::swap(pixels.words, scratch.words);
    }
}

// A colour component of 0 to 1 premultiplied by `alpha` and rounded.
std::uint32_t channel(float value, std::uint32_t alpha) {
    // The clamp keeps the result at or below alpha, as premultiplied pixels require: 1.2 at alpha
    // 128 gives 128. Adding 0.5 makes the truncating cast round.
    return static_cast<std::uint32_t>(std::clamp(value, 0.0f, 1.0f) * static_cast<float>(alpha) +
                                      0.5f);
}

} // namespace

std::shared_ptr<const ui::Image>
QtImageFilter::aspectFilled(const std::shared_ptr<const ui::Image>& image, int pixelWidth,
                            int pixelHeight) const {
    if (!image || pixelWidth <= 0 || pixelHeight <= 0) {
        return nullptr;
    }
    // The centred part of the source that covers the target, in whole source pixels, scaled on
    // its own: a small picture never grows into a bitmap larger than the target.
    const double scale = std::max(static_cast<double>(pixelWidth) / image->width(),
                                  static_cast<double>(pixelHeight) / image->height());
    // For a 400 x 200 picture and a 100 x 100 target the scale is 0.5, so the crop is 200 x 200,
    // starting at x = 100. The lower bound matters for extreme shapes: a 1000 x 1 target from 100
    // x 100 would round to a crop height of 0.
    const auto cropWidth =
        static_cast<int>(std::clamp<long>(std::lround(pixelWidth / scale), 1, image->width()));
    const auto cropHeight =
        static_cast<int>(std::clamp<long>(std::lround(pixelHeight / scale), 1, image->height()));
    const QImage cropped =
        QtImage::wrap(*image).copy((image->width() - cropWidth) / 2,
                                   (image->height() - cropHeight) / 2, cropWidth, cropHeight);
    // The crop already has the target's proportions to within a source pixel, so stretching it to
    // the exact size does not visibly distort it.
    QImage scaled =
        cropped.scaled(pixelWidth, pixelHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull()) {
        return nullptr;
    }
    return QtImage::adopt(std::move(scaled), image->colorSpace());
}

std::shared_ptr<const ui::Image>
QtImageFilter::gaussianBlurred(const std::shared_ptr<const ui::Image>& image, double radius) const {
    if (!image || !std::isfinite(radius) || radius < 0) {
        return nullptr;
    }
    // No blur hands back the same shared image, not a copy.
    if (radius == 0) {
        return image;
    }
    // Past the longer side a wider blur changes nothing visible; the cap keeps the box sums and
    // widths in range.
    const double sigma =
        std::min(radius, static_cast<double>(std::max(image->width(), image->height())));
    // A wide blur leaves nothing finer than a few pixels, so it runs on a reduced copy and is
    // enlarged back smoothly: the same picture at a fraction of the work.
    const int reduction =
        std::clamp(static_cast<int>(sigma / kPixelsPerReducedSigma), 1, kLargestReduction);
    QImage source = QtImage::wrap(*image);
    if (reduction > 1) {
        // Rounding up keeps a thin side alive: 3 pixels at a reduction of 8 become 1, not 0.
        source = source.scaled((image->width() + reduction - 1) / reduction,
                               (image->height() + reduction - 1) / reduction, Qt::IgnoreAspectRatio,
                               Qt::SmoothTransformation);
    }
    // Without a reduction this still refers to the pixels of `image`, so it must not be kept
    // beyond this call. pixelsOf copies them before anything is changed.
    const auto reduced = QtImage::adopt(source, image->colorSpace());
    if (!reduced) {
        return nullptr;
    }
    Pixels pixels = pixelsOf(*reduced);
    // The sigma shrinks by the ratio actually reached after rounding. A width of 1000 with sigma
    // 40 is reduced by 5 to 200, where the sigma is 8.
    const std::array<int, 3> widths = boxWidths(sigma * pixels.width / image->width());
    blurRows(pixels, widths);
    pixels = transposed(pixels);
    blurRows(pixels, widths);
    pixels = transposed(pixels);
    auto blurred =
        ui::Image::make(pixels.width, pixels.height, image->colorSpace(), std::move(pixels.words));
    // An unreduced result already has the source's size and needs no enlarging.
    if (!blurred || reduction == 1) {
        return blurred;
    }
    return QtImage::adopt(QtImage::wrap(*blurred).scaled(image->width(), image->height(),
                                                         Qt::IgnoreAspectRatio,
                                                         Qt::SmoothTransformation),
                          image->colorSpace());
}

std::shared_ptr<const ui::Image>
QtImageFilter::colorControlled(const std::shared_ptr<const ui::Image>& image, double brightness,
                               double saturation, double contrast) const {
    if (!image || !std::isfinite(brightness) || !std::isfinite(saturation) ||
        !std::isfinite(contrast)) {
        return nullptr;
    }
    Pixels pixels = pixelsOf(*image);
    const auto s = static_cast<float>(saturation);
    const auto b = static_cast<float>(brightness);
    const auto k = static_cast<float>(contrast);
    for (std::uint32_t& word : pixels.words) {
        const std::uint32_t alpha = word >> 24;
        // Fully transparent pixels have no colour to recover, and would divide by zero below.
        if (alpha == 0) {
            continue;
        }
        // Dividing by alpha instead of 255 undoes the premultiplication and scales to 0 to 1 in
        // one step: a byte of 64 at alpha 128 is 0.5.
        const float unpremultiply = 1.0f / static_cast<float>(alpha);
        float rgb[3] = {static_cast<float>((word >> 16) & 0xFFu) * unpremultiply,
                        static_cast<float>((word >> 8) & 0xFFu) * unpremultiply,
                        static_cast<float>(word & 0xFFu) * unpremultiply};
        // The weights add up to 1, so a grey pixel's luma equals its own value and saturation
        // leaves it unchanged.
        const float luma = 0.2125f * rgb[0] + 0.7154f * rgb[1] + 0.0721f * rgb[2];
        for (float& c : rgb) {
            // Saturation moves the colour away from or towards its luma, then brightness is added,
            // then contrast spreads the result around 0.5. A grey of 0.6 with brightness 0.1 and
            // contrast 2 becomes 0.9. Values may leave 0 to 1 here; channel clamps them.
            c = ((luma + s * (c - luma) + b) - 0.5f) * k + 0.5f;
        }
        // Alpha is carried over unchanged, and the colours are premultiplied by it again.
        word = (word & 0xFF000000u) | (channel(rgb[0], alpha) << 16) |
               (channel(rgb[1], alpha) << 8) | channel(rgb[2], alpha);
    }
    return ui::Image::make(pixels.width, pixels.height, image->colorSpace(),
                           std::move(pixels.words));
}

} // namespace velmora::qt
