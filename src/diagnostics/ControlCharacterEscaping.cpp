/*
 * Rewrites control characters and Unicode line breaks as visible escapes in one pass over the
 * UTF-8 bytes, looking ahead where a character takes two or three bytes.
 */
#include "diagnostics/ControlCharacterEscaping.h"

#include <cstdint>

namespace velmora::diagnostics {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void appendHexByte(std::string& out, unsigned value) {
    out.push_back(kHexDigits[(value >> 4) & 0xF]);
    out.push_back(kHexDigits[value & 0xF]);
}

void appendCodePointEscape(std::string& out, unsigned codePoint) {
    out.append("\\u");
    // The high byte goes first, giving four digits: 0x2028 becomes 20, then 28.
    appendHexByte(out, codePoint >> 8);
    appendHexByte(out, codePoint & 0xFF);
}

} // namespace

std::string escapeControlCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and
        // pass the test for values below 0x20.
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if (byte == '\n') {
            out.append("\\n");
        } else if (byte == '\r') {
            out.append("\\r");
        } else if (byte == '\t') {
            out.append("\\t");
        } else if (byte < 0x20 || byte == 0x7F) {
            out.append("\\x");
            appendHexByte(out, byte);
        } else if (byte == 0xC2 && i + 1 < text.size() &&
                   static_cast<std::uint8_t>(text[i + 1]) >= 0x80 &&
                   static_cast<std::uint8_t>(text[i + 1]) <= 0x9F) {
            // U+0080 to U+009F, NEL among them.
            appendCodePointEscape(out, static_cast<std::uint8_t>(text[i + 1]));
            // After a lead byte of 0xC2 the second byte equals the code point (0xC2 0x85 is
            // U+0085), and it is consumed here.
            ++i;
        } else if (byte == 0xE2 && i + 2 < text.size() &&
                   static_cast<std::uint8_t>(text[i + 1]) == 0x80 &&
                   (static_cast<std::uint8_t>(text[i + 2]) == 0xA8 ||
                    static_cast<std::uint8_t>(text[i + 2]) == 0xA9)) {
            // U+2028 LINE SEPARATOR, U+2029 PARAGRAPH SEPARATOR.
            appendCodePointEscape(out, 0x2000u + static_cast<std::uint8_t>(text[i + 2]) - 0x80u);
            // For a last byte of 0xA8 the sum is 0x2000 + 0xA8 - 0x80 = 0x2028.
            i += 2;
        } else {
            out.push_back(static_cast<char>(byte));
        }
    }
    return out;
}

} // namespace velmora::diagnostics
