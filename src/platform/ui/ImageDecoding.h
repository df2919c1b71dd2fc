#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::ui {

class Image;

// Reads image files (PNG, JPEG, ICNS, ...) into images, with a bound on what a file may make
// the decoder allocate. Any thread; an implementation keeps no state between calls.
class ImageDecoding {
public:
    struct Options {
        // Scales the image (keeping its aspect) to fit a square of this many pixels; for a file
        // that holds several sizes (ICNS), the smallest one at least this large is decoded. Nothing
        // keeps the largest size as it is.
        std::optional<int> maximumPixelSize;
        // A file whose decoded pixels would need more bytes than this is not decoded.
        std::size_t allocationLimitBytes = 64 * 1024 * 1024;
    };

    virtual ~ImageDecoding() = default;

    // The image in the file at `path`, or nothing when it cannot be read or decoded within the
    // limit.
    virtual std::shared_ptr<const Image> decodeFile(const std::string& path,
                                                    const Options& options) const = 0;
    // The image encoded in `data`, or nothing.
    virtual std::shared_ptr<const Image> decodeData(std::string_view data,
                                                    const Options& options) const = 0;
};

} // namespace velmora::ui
