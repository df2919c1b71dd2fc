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
        // A file larger than this is not read.
        std::size_t fileSizeLimitBytes = 64 * 1024 * 1024;
    };

    virtual ~ImageDecoding() = default;

    // The image in the file at `path`, or nothing when it is not a regular file within the size
    // limit, or cannot be read or decoded within the allocation limit. Never waits on the file
    // (a named pipe in its place is refused).
    virtual std::shared_ptr<const Image> decodeFile(const std::string& path,
                                                    const Options& options) const = 0;
    // The image encoded in `data`, or nothing (also when decoding runs out of memory).
    virtual std::shared_ptr<const Image> decodeData(std::string_view data,
                                                    const Options& options) const = 0;
};

} // namespace velmora::ui
