/*
 * Checks a binary property list by walking it as a reader would, without building any values.
 * readTrailer() first establishes the sizes and the end of the object area, on which every later
 * bounds check rests. run() then goes depth first with its own stack instead of recursion, and
 * enter() checks each referenced object and pushes it if it is a container. Shared objects are
 * checked again at each reference, so the limits measure the expanded tree and not the file. The
 * first broken rule ends the walk with false.
 */
#include "catalog/BinaryPropertyList.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora::catalog {
namespace {

constexpr std::string_view kMagic = "bplist00";
constexpr std::size_t kTrailerSize = 32;
// Far beyond any real Info.plist (a few levels deep, a few thousand objects, kilobytes), far
// below what would stall a scan when shared objects are expanded once per reference.
constexpr std::size_t kMaxDepth = 256;
// Counts references followed, not distinct objects. Sixteen nested arrays that each name the next
// one twice, ending in a single leaf, would need 131071 visits although the file holds 17 objects.
constexpr std::size_t kMaxVisits = std::size_t{1} << 16;
constexpr std::uint64_t kMaxExpandedBytes = std::uint64_t{16} << 20;

// Object kinds, the high half of an object's marker byte.
enum Kind : unsigned {
    simple = 0x0, // false, true (libplist takes no other)
    integer = 0x1,
    real = 0x2,
    date = 0x3,
    data = 0x4,
    asciiText = 0x5,
    utf16Text = 0x6,
    uid = 0x8,
    array = 0xA,
    set = 0xC,
    dictionary = 0xD,
};

// Does no bounds check: the caller must have made sure that `width` bytes exist at `at`, and a
// width above 8 would push the leading bytes out. The bytes 01 02 give 258.
std::uint64_t readBigEndian(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// Walks every object reachable from the top, each time it is referenced, the way libplist
// will read them.
class Walk {
public:
    explicit Walk(std::string_view bytes) : bytes_(bytes) {}

    bool run() {
        if (!readTrailer()) {
            return false;
        }
        // readTrailer() has already limited the count to what the offset table can hold, so the
        // file's size bounds this allocation.
        onPath_.assign(static_cast<std::size_t>(objectCount_), false);
        if (!enter(topObject_, false)) {
            return false;
        }
        while (!path_.empty()) {
            Container& container = path_.back();
            if (container.next == container.references) {
                // Only containers still open are marked. Clearing the mark lets a later sibling
                // refer to the same object, while a reference to an ancestor is still refused.
                onPath_[static_cast<std::size_t>(container.object)] = false;
                path_.pop_back();
                continue;
            }
            const std::uint64_t child = readBigEndian(
                bytes_, container.referencesAt + container.next * referenceSize_, referenceSize_);
            // A dictionary lists all its keys first, then all its values.
            const bool isKey = container.isDictionary && container.next < container.references / 2;
            // Must come before enter(), whose push_back can move the vector's storage and leave
            // `container` dangling.
            ++container.next;
            if (!enter(child, isKey)) { // may grow `path_`
                return false;
            }
        }
        return true;
    }

private:
    struct Container {
        std::uint64_t object = 0;
        std::size_t referencesAt = 0;
        // Keys and values together for a dictionary: three entries make six references, of which
        // numbers 0 to 2 are keys.
        std::size_t references = 0;
        std::size_t next = 0;
        bool isDictionary = false;
    };

    bool readTrailer() {
        if (bytes_.size() < kMagic.size() + 1 + kTrailerSize ||
            bytes_.substr(0, kMagic.size()) != kMagic) {
            return false;
        }
        const std::size_t trailer = bytes_.size() - kTrailerSize;
        offsetSize_ = static_cast<unsigned char>(bytes_[trailer + 6]);
        referenceSize_ = static_cast<unsigned char>(bytes_[trailer + 7]);
        objectCount_ = readBigEndian(bytes_, trailer + 8, 8);
        topObject_ = readBigEndian(bytes_, trailer + 16, 8);
        const std::uint64_t offsetTable = readBigEndian(bytes_, trailer + 24, 8);
        // The order matters: the size is known to be nonzero before the division, and the table to
        // start no later than the trailer before the subtraction. Dividing also avoids an
        // overflowing product. With the trailer at 100, the table at 90 and 2-byte offsets, at
        // most 5 objects fit.
        if (offsetSize_ < 1 || offsetSize_ > 8 || referenceSize_ < 1 || referenceSize_ > 8 ||
            objectCount_ < 1 || topObject_ >= objectCount_ || offsetTable <= kMagic.size() ||
            offsetTable > trailer || objectCount_ > (trailer - offsetTable) / offsetSize_) {
            return false;
        }
        offsetTableAt_ = static_cast<std::size_t>(offsetTable);
        return true;
    }

    // Reads the length that follows a marker whose own half says "15 or more": an integer
    // object of 1, 2, 4 or 8 bytes.
    bool readLength(std::size_t& at, std::uint64_t& length) const {
        if (at >= offsetTableAt_) {
            return false;
        }
        const auto marker = static_cast<unsigned char>(bytes_[at++]);
        if (marker >> 4 != integer || (marker & 0xF) > 3) {
            return false;
        }
        // The low half is a power of two: the bytes 11 01 00 mean a 2-byte integer, so the length
        // is 256.
        const std::size_t width = std::size_t{1} << (marker & 0xF);
        if (width > offsetTableAt_ - at) {
            return false;
        }
        length = readBigEndian(bytes_, at, width);
        at += width;
        return true;
    }

    // Compares whole units, since a zero byte alone is normal in UTF-16: 00 41 is the letter A.
    // `size` must be a multiple of `unit`.
    bool hasNul(std::size_t at, std::size_t size, std::size_t unit) const {
        for (std::size_t i = 0; i < size; i += unit) {
            if (readBigEndian(bytes_, at + i, unit) == 0) {
                return true;
            }
        }
        return false;
    }

    // Checks one reference and the object it names. A leaf is finished here; a container is only
    // pushed, and run() visits its children later. The range test stands first because onPath_ is
    // indexed right after it.
    bool enter(std::uint64_t object, bool isKey) {
        if (object >= objectCount_ || onPath_[static_cast<std::size_t>(object)] ||
            path_.size() >= kMaxDepth || ++visits_ > kMaxVisits) {
            return false;
        }
        const std::uint64_t offset = readBigEndian(
            bytes_, offsetTableAt_ + static_cast<std::size_t>(object) * offsetSize_, offsetSize_);
        // Objects live between the magic and the offset table, so the marker byte read next is
        // sure to exist.
        if (offset < kMagic.size() || offset >= offsetTableAt_) {
            return false;
        }
        auto at = static_cast<std::size_t>(offset);
        const auto marker = static_cast<unsigned char>(bytes_[at++]);
        const unsigned kind = marker >> 4;
        const unsigned low = marker & 0xF;
        if (isKey && kind != asciiText && kind != utf16Text) {
            return false;
        }
        std::uint64_t size = 0; // the bytes after the marker and the length
        switch (kind) {
        case simple:
            if (low != 0x8 && low != 0x9) {
                return false;
            }
            break;
        case integer:
            if (low > 4) {
                return false;
            }
            size = std::uint64_t{1} << low;
            break;
        case real:
            if (low != 2 && low != 3) {
                return false;
            }
            size = std::uint64_t{1} << low;
            break;
        case date:
            if (low != 3) {
                return false;
            }
            size = 8;
            break;
        case uid:
            size = low + 1;
            break;
        case data:
        case asciiText:
        case utf16Text:
        case array:
        case set:
        case dictionary: {
            std::uint64_t count = low;
            if (low == 0xF && !readLength(at, count)) {
                return false;
            }
            // A dictionary entry takes two references, so 3 entries with 2-byte references occupy
            // 12 bytes.
            const std::uint64_t unit = kind == utf16Text              ? 2
                                       : kind == dictionary           ? 2 * referenceSize_
                                       : kind == array || kind == set ? referenceSize_
                                                                      : 1;
            // The count comes from the file and can be close to the 64-bit maximum; dividing the
            // remaining space keeps the product below from wrapping.
            if (count > (offsetTableAt_ - at) / unit) {
                return false;
            }
            size = count * unit;
            break;
        }
        default:
            return false;
        }
        if (size > offsetTableAt_ - at) {
            return false;
        }
        // Charged at every reference, plus one for the marker. A 1 MiB data object is therefore
        // refused at its sixteenth reference, just over the 16 MiB limit.
        expandedBytes_ += size + 1;
        if (expandedBytes_ > kMaxExpandedBytes) {
            return false;
        }
        const auto length = static_cast<std::size_t>(size);
        if ((kind == asciiText && hasNul(at, length, 1)) ||
            (kind == utf16Text && hasNul(at, length, 2))) {
            return false;
        }
        if (kind == array || kind == set || kind == dictionary) {
            onPath_[static_cast<std::size_t>(object)] = true;
            // The division gives the reference count for all three kinds, as a dictionary's length
            // already covers keys and values.
            path_.push_back(Container{object, at, length / referenceSize_, 0, kind == dictionary});
        }
        return true;
    }

    std::string_view bytes_ = {};
    std::size_t offsetSize_ = 0;
    std::size_t referenceSize_ = 0;
    std::uint64_t objectCount_ = 0;
    std::uint64_t topObject_ = 0;
    std::size_t offsetTableAt_ = 0; // where the objects end
    std::vector<bool> onPath_ = {};
    std::vector<Container> path_ = {};
    std::size_t visits_ = 0;
    std::uint64_t expandedBytes_ = 0;
};

} // namespace

bool isSafeBinaryPropertyList(std::string_view bytes) {
    // The marks and counters belong to a single walk, so each call starts a new one.
    return Walk(bytes).run();
}

} // namespace velmora::catalog
