/*
 * Turns raw property-list or strings-table bytes into a flat map from text keys to text values. A
 * strings table is first brought to UTF-8, then goes either to libplist, when it starts like a
 * property list, or to a small hand-written parser for the `"key" = "value";` form. Both paths
 * fill the map through set(), so a key that appears twice keeps its last value. Parsing is all or
 * nothing: a syntax error gives no dictionary, not the entries read before it.
 */
#include "catalog/InfoDictionary.h"

#include "catalog/BinaryPropertyList.h"

#include <plist/plist.h>
#include <unicode/ustring.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <utility>

namespace velmora::catalog {

namespace {

// Frees the whole node tree, so a value node or string pointer taken from a dictionary is valid
// only while the handle of its root lives.
struct PlistDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistHandle = std::unique_ptr<void, PlistDeleter>;

// For what libplist allocates and leaves to its caller to free: the dictionary iterator and each
// key it yields.
struct MallocDeleter {
    void operator()(void* memory) const { std::free(memory); }
};

// substr clamps the count to what is there, so a text shorter than the prefix compares unequal and
// nothing is read past its end.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Leading white space is allowed before the XML forms only; the binary marker has to be the very
// first bytes. A byte-order mark is not skipped here, so the caller takes it off first.
bool looksLikePropertyList(std::string_view bytes) {
    std::size_t start = 0;
    while (start < bytes.size() && (bytes[start] == ' ' || bytes[start] == '\t' ||
                                    bytes[start] == '\r' || bytes[start] == '\n')) {
        ++start;
    }
    const std::string_view rest = bytes.substr(start);
    return startsWith(bytes, "bplist") || startsWith(rest, "<?xml") ||
           startsWith(rest, "<!DOCTYPE") || startsWith(rest, "<plist");
}

// Appends one code point in one to four bytes: 0xE9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3
// A9. Surrogates and values above 0x10FFFF have no UTF-8 form and become U+FFFD, so callers may
// pass a lone surrogate straight in.
void appendUtf8(std::string& out, std::uint32_t codePoint) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        codePoint = 0xFFFD;
    }
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// UTF-16 bytes (after the byte-order mark) as UTF-8; ill-formed units become U+FFFD.
std::optional<std::string> utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    // An odd byte count cannot be whole UTF-16 units, and ICU takes its lengths as int32_t, so a
    // longer input could not be passed to it.
    if (bytes.size() % 2 != 0 ||
        bytes.size() / 2 > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        return std::nullopt;
    }
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended, which
        // would overwrite the other half of the unit in the OR.
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        units[i] = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    const auto unitCount = static_cast<int32_t>(units.size());
    // This first call has no output buffer and only measures. ICU reports that as
    // U_BUFFER_OVERFLOW_ERROR, which counts as a failure code, so it is let through below while
    // other failures end the conversion.
    u_strToUTF8WithSub(nullptr, 0, &length, units.data(), unitCount, 0xFFFD, nullptr, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        return std::nullopt;
    }
    std::string out(static_cast<std::size_t>(length), '\0');
    // ICU functions return at once when handed a failure status, so the overflow left by the
    // measuring call has to be cleared. The buffer has no room for a terminating null, which ICU
    // reports as a warning that U_FAILURE ignores.
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), length, &length, units.data(), unitCount, 0xFFFD, nullptr,
                       &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return out;
}

// The text form of a strings table: `"key" = "value";` entries with C-style comments, an
// optional pair of braces around them, and `"key";` meaning the key maps to itself.
class StringsTextParser {
public:
    explicit StringsTextParser(std::string_view text) : text_(text) {}

    // Runs once per parser, since the position and the failure flag are never reset. Text with
    // nothing but space and comments gives an empty dictionary, not a failure.
    std::optional<InfoDictionary> parse() {
        InfoDictionary dictionary;
        skipSpace();
        const bool braced = consume('{');
        while (true) {
            skipSpace();
            // The end of the text also leaves the loop inside open braces; the check after the
            // loop then rejects the missing brace. Without an opening brace, a `}` falls through
            // to readString(), which fails on it.
            if (atEnd() || (braced && peek() == '}')) {
                break;
            }
            auto key = readString();
            if (!key) {
                return std::nullopt;
            }
            skipSpace();
            // Copied before the key is moved into the dictionary, so `"Name";` stores Name under
            // Name unless a value follows.
            std::string value = *key;
            if (consume('=')) {
                skipSpace();
                auto read = readString();
                if (!read) {
                    return std::nullopt;
                }
                value = std::move(*read);
                skipSpace();
            }
            if (!consume(';')) {
                return std::nullopt;
            }
            dictionary.set(std::move(*key), std::move(value));
        }
        if (braced && !consume('}')) {
            return std::nullopt;
        }
        skipSpace();
        // Only space and comments may follow the last entry or the closing brace. The flag is
        // needed because an unclosed comment also ends at the end of the text and would otherwise
        // pass for a complete table.
        if (!atEnd() || failed_) {
            return std::nullopt;
        }
        return dictionary;
    }

private:
    bool atEnd() const { return position_ >= text_.size(); }
    // Needs atEnd() to be false; callers test that first.
    char peek() const { return text_[position_]; }

    bool consume(char expected) {
        if (!atEnd() && peek() == expected) {
            ++position_;
            return true;
        }
        return false;
    }

    void skipSpace() {
        while (!atEnd()) {
            const char c = peek();
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
                ++position_;
            } else if (text_.substr(position_, 2) == "//") {
                const auto end = text_.find('\n', position_);
                position_ = end == std::string_view::npos ? text_.size() : end + 1;
            } else if (text_.substr(position_, 2) == "/*") {
                const auto end = text_.find("*/", position_ + 2);
                if (end == std::string_view::npos) {
                    failed_ = true;
                    // Moving to the end stops every loop that is waiting for more text; parse()
                    // turns the flag into a failure.
                    position_ = text_.size();
                } else {
                    position_ = end + 2;
                }
            } else {
                return;
            }
        }
    }

    static bool isUnquotedCharacter(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '$' || c == '+' || c == '/' || c == ':' || c == '.' || c == '-';
    }

    static int hexValue(char c) {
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

    // Reads a quoted string or a bare word. A bare word needs at least one character, so a stray
    // `=` or `;` where a string belongs fails the parse.
    std::optional<std::string> readString() {
        if (atEnd()) {
            return std::nullopt;
        }
        if (consume('"')) {
            return readQuoted();
        }
        const std::size_t start = position_;
        while (!atEnd() && isUnquotedCharacter(peek())) {
            ++position_;
        }
        if (position_ == start) {
            return std::nullopt;
        }
        return std::string(text_.substr(start, position_ - start));
    }

    // Starts just after the opening quote and consumes the closing one. Bytes that are not part of
    // an escape are copied unchanged, line breaks and multi-byte UTF-8 included.
    std::optional<std::string> readQuoted() {
        std::string out;
        // A high surrogate from a `\U` escape waits here for its low half; zero means none is
        // waiting. Whatever else comes next, the closing quote included, first flushes it as
        // U+FFFD, so the output keeps its order.
        std::uint32_t pendingHighSurrogate = 0;
        auto flushSurrogate = [&] {
            if (pendingHighSurrogate != 0) {
                appendUtf8(out, 0xFFFD);
                pendingHighSurrogate = 0;
            }
        };
        while (!atEnd()) {
            const char c = text_[position_++];
            if (c == '"') {
                flushSurrogate();
                return out;
            }
            if (c != '\\') {
                flushSurrogate();
                out += c;
                continue;
            }
            if (atEnd()) {
                return std::nullopt;
            }
            const char escape = text_[position_++];
            if (escape == 'U' || escape == 'u') {
                std::uint32_t unit = 0;
                int digits = 0;
                // Takes up to four hex digits and stops early at any other character, so `\U41;`
                // reads as A followed by a semicolon. No digits at all fails the whole table.
                while (digits < 4 && !atEnd() && hexValue(peek()) >= 0) {
                    unit = unit * 16 + static_cast<std::uint32_t>(hexValue(text_[position_++]));
                    ++digits;
                }
                if (digits == 0) {
                    return std::nullopt;
                }
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    flushSurrogate();
                    pendingHighSurrogate = unit;
                } else if (unit >= 0xDC00 && unit <= 0xDFFF && pendingHighSurrogate != 0) {
                    // Joins the two halves: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
                    // 0x1F600.
                    appendUtf8(out,
                               0x10000 + ((pendingHighSurrogate - 0xD800) << 10) + (unit - 0xDC00));
                    pendingHighSurrogate = 0;
                } else {
                    flushSurrogate();
                    // A low surrogate with no high one before it also lands here, and appendUtf8()
                    // makes it U+FFFD.
                    appendUtf8(out, unit);
                }
                continue;
            }
            flushSurrogate();
            if (escape >= '0' && escape <= '7') {
                std::uint32_t value = static_cast<std::uint32_t>(escape - '0');
                // At most two more octal digits, so the value cannot exceed 511. It is taken as a
                // code point: `\351` is 3 * 64 + 5 * 8 + 1 = 233, written as C3 A9.
                for (int i = 0; i < 2 && !atEnd() && peek() >= '0' && peek() <= '7'; ++i) {
                    value = value * 8 + static_cast<std::uint32_t>(text_[position_++] - '0');
                }
                appendUtf8(out, value);
                continue;
            }
            switch (escape) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'a':
                out += '\a';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'v':
                out += '\v';
                break;
            default:
                out += escape;
                break; // \" \\ \' and any other character stand for themselves
            }
        }
        return std::nullopt; // unterminated
    }

    std::string_view text_;
    std::size_t position_ = 0;
    bool failed_ = false;
};

} // namespace

std::optional<InfoDictionary> InfoDictionary::fromPropertyList(std::string_view bytes) {
    // The length is passed to libplist as 32 bits; a larger one would be cut short by the cast.
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    // libplist reads these bytes as the binary form, where outside input can make it abort or
    // expand shared objects without bound; such a list reads as none.
    if (startsWith(bytes, "bplist00") && !isSafeBinaryPropertyList(bytes)) {
        return std::nullopt;
    }
    plist_t raw = nullptr;
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &raw);
    const PlistHandle root(raw);
    // The result of the parse call is not looked at: a null root stands for failure.
    if (!root || plist_get_node_type(raw) != PLIST_DICT) {
        return std::nullopt;
    }
    InfoDictionary dictionary;
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(raw, &iterator);
    // The iterator is a plain allocation apart from the tree, so it needs an owner of its own,
    // which also covers the break below.
    const std::unique_ptr<void, MallocDeleter> iteratorOwner(iterator);
    while (iterator != nullptr) { // ends at the item without a key
        char* rawKey = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(raw, iterator, &rawKey, &value);
        // The key is a copy this loop must free on each round, while the value still belongs to
        // the root and must not be freed.
        const std::unique_ptr<char, MallocDeleter> key(rawKey);
        if (!key || !value) {
            break;
        }
        if (plist_get_node_type(value) != PLIST_STRING) {
            continue;
        }
        std::uint64_t length = 0;
        const char* text = plist_get_string_ptr(value, &length);
        if (text != nullptr) {
            // The explicit length keeps any null characters inside the value, and the text is
            // copied because its pointer dies with the root.
            dictionary.set(key.get(), std::string(text, static_cast<std::size_t>(length)));
        }
    }
    return dictionary;
}

// The encoding is settled before the format, as both the property-list test and the text parser
// work on single bytes.
std::optional<InfoDictionary> InfoDictionary::fromStringsTable(std::string_view bytes) {
    if (startsWith(bytes, "\xFF\xFE") || startsWith(bytes, "\xFE\xFF")) {
        const bool bigEndian = bytes[0] == '\xFE';
        auto text = utf16ToUtf8(bytes.substr(2), bigEndian);
        if (!text) {
            return std::nullopt;
        }
        // Goes round once more for the format choice. The converted text is UTF-8, which cannot
        // begin with FF or FE, so this recursion is one level deep.
        return fromStringsTable(*text);
    }
    if (startsWith(bytes, "\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    if (looksLikePropertyList(bytes)) {
        return fromPropertyList(bytes);
    }
    return StringsTextParser(bytes).parse();
}

// An empty value reads as absent here, though it still counts in size() and in equality.
std::optional<std::string> InfoDictionary::text(std::string_view key) const {
    const auto found = texts_.find(key);
    if (found == texts_.end() || found->second.empty()) {
        return std::nullopt;
    }
    return found->second;
}

void InfoDictionary::set(std::string key, std::string value) {
    texts_.insert_or_assign(std::move(key), std::move(value));
}

} // namespace velmora::catalog
