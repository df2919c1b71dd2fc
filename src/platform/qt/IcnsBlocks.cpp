/*
 * Walks the blocks of an ICNS file by their headers and checks each declared length before
 * stepping over it.
 */
#include "platform/qt/IcnsBlocks.h"

#include <cstddef>
#include <cstdint>

namespace velmora::qt {
namespace {

// A block's header: its four-letter type and its length, header included.
constexpr std::size_t kHeaderSize = 8;

// The caller makes sure that four bytes lie at `at`. The cast keeps bytes above 0x7F from being
// sign-extended.
std::size_t bigEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

} // namespace

bool icnsBlocksFitFile(std::string_view bytes) {
    if (bytes.size() < kHeaderSize || bytes.substr(0, 4) != "icns") {
        return false;
    }
    const std::size_t end = bigEndian32(bytes, 4);
    if (end < kHeaderSize || end > bytes.size()) {
        return false;
    }
    // `at` never passes `end`, so the subtraction cannot wrap. A tail shorter than a header is not
    // looked at.
    for (std::size_t at = kHeaderSize; end - at >= kHeaderSize;) {
        const std::size_t length = bigEndian32(bytes, at + 4);
        // A length of 0 would keep the loop on one block for ever.
        if (length < kHeaderSize || length > end - at) {
            return false;
        }
        if (bytes.substr(at, 4) == "TOC ") {
            // Each entry is a block header; the blocks follow the table in its order.
            if ((length - kHeaderSize) % kHeaderSize != 0) {
                return false;
            }
            // Adds up the listed lengths from the end of the table, where its first block starts.
            std::size_t next = at + length;
            for (std::size_t entry = at + kHeaderSize; entry < at + length; entry += kHeaderSize) {
                const std::size_t entryLength = bigEndian32(bytes, entry + 4);
                if (entryLength < kHeaderSize || entryLength > end - next) {
                    return false;
                }
                next += entryLength;
            }
        }
        at += length;
    }
    return true;
}

} // namespace velmora::qt
