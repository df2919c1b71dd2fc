/*
 * Draws UUIDs from the kernel's random source, converts them to and from text, and hashes them.
 * Parsing and writing share one table of hyphen offsets, so their layouts stay in step, and both
 * go through the bytes in order, high nibble first. A failing random source throws, while
 * malformed text gives an empty optional.
 */
#include "base/Uuid.h"

#include "base/SystemError.h"

#include <cerrno>
#include <cstring>
#include <sys/random.h>

namespace velmora::base {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
// Offsets of the hyphens in the 36-character text form.
constexpr std::size_t kHyphens[] = {8, 13, 18, 23};
constexpr std::size_t kTextLength = 36;

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool isHyphenOffset(std::size_t offset) {
    for (std::size_t hyphen : kHyphens) {
        if (offset == hyphen) {
            return true;
        }
    }
    return false;
}

} // namespace

Uuid Uuid::random() {
    std::array<std::uint8_t, 16> bytes{};
    std::size_t filled = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
    // resumes after the bytes already filled.
    while (filled < bytes.size()) {
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw SystemError::fromErrno(errno);
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return Uuid(bytes);
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
    // The exact length bounds the writes below: 36 characters less 4 hyphens leave 32 digits,
    // which fill exactly 16 bytes.
    if (text.size() != kTextLength) {
        return std::nullopt;
    }
    std::array<std::uint8_t, 16> bytes{};
    std::size_t byte = 0;
    bool highNibble = true;
    for (std::size_t offset = 0; offset < text.size(); ++offset) {
        if (isHyphenOffset(offset)) {
            if (text[offset] != '-') {
                return std::nullopt;
            }
            continue;
        }
        const int value = hexValue(text[offset]);
        if (value < 0) {
            return std::nullopt;
        }
        // "E6" first stores 0xE0, then ORs in 6 to give 0xE6; only the low nibble moves on to the
        // next byte.
        if (highNibble) {
            bytes[byte] = static_cast<std::uint8_t>(value << 4);
        } else {
            bytes[byte] = static_cast<std::uint8_t>(bytes[byte] | value);
            ++byte;
        }
        highNibble = !highNibble;
    }
    return Uuid(bytes);
}

std::string Uuid::text() const {
    std::string text;
    text.reserve(kTextLength);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        // The length so far is the offset of the next character: after four bytes it is 8, so a
        // hyphen goes in first. No hyphen offset falls between a byte's two digits.
        if (isHyphenOffset(text.size())) {
            text.push_back('-');
        }
        text.push_back(kHexDigits[bytes_[i] >> 4]);
        text.push_back(kHexDigits[bytes_[i] & 0x0F]);
    }
    return text;
}

} // namespace velmora::base

std::size_t
std::hash<velmora::base::Uuid>::operator()(const velmora::base::Uuid& uuid) const noexcept {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    // Copying in native byte order makes the hash differ between little- and big-endian machines,
    // so it suits in-memory tables, not stored data.
    std::memcpy(&high, uuid.bytes().data(), sizeof high);
    std::memcpy(&low, uuid.bytes().data() + sizeof high, sizeof low);
    // Random UUIDs are already well mixed; the multiply spreads hand-written ones too.
    return static_cast<std::size_t>(high * 0x9E3779B97F4A7C15ULL ^ low);
}
