/*
 * Decodes an encoded image from a path or from bytes into a toolkit image, scaled to a requested
 * size if there is one. decodeFile loads the bytes and hands them to decodeData, which sets up the
 * reader for decode. A file that cannot be read, a picture over the limit and an exception from a
 * reader all end as nullptr.
 */
#include "platform/qt/QtImageDecoder.h"

#include "base/RegularFile.h"
#include "platform/qt/IcnsBlocks.h"
#include "platform/qt/QtImage.h"
#include "platform/ui/Image.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <exception>

namespace velmora::qt {
namespace {

constexpr std::size_t kBytesPerPixel = 4;

// Dividing the limit avoids multiplying the pixel count by 4. A limit of 64 MiB allows 16,777,216
// pixels, so 4096 x 4096 passes and 4097 x 4096 does not.
bool fitsLimit(QSize size, std::size_t limit) {
    if (!size.isValid()) {
        return true; // unknown until decoded; Qt's own limit still applies
    }
    const auto pixels =
        static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(size.height());
    return pixels <= limit / kBytesPerPixel;
}

// Picks, among the images a file holds, the smallest at least `wanted` pixels on its longer
// side, else the largest; leaves the reader on it.
void chooseRepresentation(QImageReader& reader, std::optional<int> wanted) {
    const int count = reader.imageCount();
    if (count <= 1) {
        return;
    }
    int best = -1;
    int bestSide = 0;
    int largest = 0;
    int largestSide = -1;
    for (int i = 0; i < count; ++i) {
        if (!reader.jumpToImage(i)) {
            continue;
        }
        const QSize size = reader.size();
        const int side = std::max(size.width(), size.height());
        if (side > largestSide) {
            largestSide = side;
            largest = i;
        }
        // With sides of 16, 32, 128 and 512, a wish for 100 picks 128; a wish for 1024 finds none
        // and falls back to 512.
        if (wanted && side >= *wanted && (best < 0 || side < bestSide)) {
            best = i;
            bestSide = side;
        }
    }
    // The loop leaves the reader on the last image it reached, so it must be moved back.
    reader.jumpToImage(best >= 0 ? best : largest);
}

std::shared_ptr<const ui::Image> decode(QImageReader& reader,
                                        const ui::ImageDecoding::Options& options) {
    // Qt takes whole megabytes, so the limit is rounded up: 1,500,000 bytes become 2. It is at
    // least 1 because 0 would switch Qt's limit off.
    const auto limitMegabytes = static_cast<int>(
        std::max<std::size_t>(1, (options.allocationLimitBytes + (1 << 20) - 1) >> 20));
    reader.setAllocationLimit(limitMegabytes);
    chooseRepresentation(reader, options.maximumPixelSize);
    if (!fitsLimit(reader.size(), options.allocationLimitBytes)) {
        return nullptr;
    }
    QImage image = reader.read();
    // Checked again because the size may have been unknown before decoding.
    if (image.isNull() || !fitsLimit(image.size(), options.allocationLimitBytes)) {
        return nullptr;
    }
    const ui::ColorSpace space = QtImage::colorSpaceOf(image);
    if (options.maximumPixelSize && *options.maximumPixelSize > 0) {
        const int side = *options.maximumPixelSize;
        // Applies to smaller pictures too: with a side of 256, 1000 x 500 becomes 256 x 128 and 64
        // x 64 grows to 256 x 256.
        if (std::max(image.width(), image.height()) != side) {
            image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
    }
    return QtImage::adopt(std::move(image), space);
}

} // namespace

std::shared_ptr<const ui::Image> QtImageDecoder::decodeFile(const std::string& path,
                                                            const Options& options) const {
    base::Bytes bytes;
    try {
        bytes = base::readRegularFile(path, options.fileSizeLimitBytes);
    } catch (const std::exception&) {
        return nullptr;
    }
    return decodeData(bytes, options);
}

std::shared_ptr<const ui::Image> QtImageDecoder::decodeData(std::string_view data,
                                                            const Options& options) const {
    if (data.substr(0, 4) == "icns" && !icnsBlocksFitFile(data)) {
        return nullptr;
    }
    try {
        // This wraps the caller's bytes without copying them, so they must stay valid until decode
        // returns.
        const QByteArray bytes =
            QByteArray::fromRawData(data.data(), static_cast<qsizetype>(data.size()));
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // Applies the orientation stored in the file, such as a JPEG's EXIF rotation.
        reader.setAutoTransform(true);
        return decode(reader, options);
    } catch (const std::exception&) {
        return nullptr; // out of memory in a reader, whatever the file's size promised
    }
}

} // namespace velmora::qt
