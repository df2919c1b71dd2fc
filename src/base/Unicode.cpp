#include "base/Unicode.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace velmora::base::unicode {
namespace {

// Ill-formed UTF-8 becomes U+FFFD here, so everything after works on valid text.
icu::UnicodeString fromUtf8(std::string_view text) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

bool isWordCodePoint(UChar32 c) {
    if (c < 0x80) {
        return c >= 0 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '_');
    }
    if (c == 0x200C || c == 0x200D || u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) {
        return true;
    }
    switch (u_charType(c)) {
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_COMBINING_SPACING_MARK:
    case U_DECIMAL_DIGIT_NUMBER:
    case U_CONNECTOR_PUNCTUATION:
        return true;
    default:
        return false;
    }
}

enum class Form { nfc, nfd };

icu::UnicodeString normalized(const icu::UnicodeString& text, Form form) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = form == Form::nfc
                                             ? icu::Normalizer2::getNFCInstance(status)
                                             : icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) {
        return text; // ICU without its data: comparing raw text beats failing
    }
    icu::UnicodeString result = normalizer->normalize(text, status);
    return U_FAILURE(status) ? text : result;
}

icu::UnicodeString withoutNonspacingMarks(const icu::UnicodeString& text) {
    icu::UnicodeString result;
    for (std::int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK) {
            result.append(c);
        }
        i += U16_LENGTH(c);
    }
    return result;
}

// Hangul syllables decompose by arithmetic: initial, medial and optional final letter.
constexpr UChar32 kSyllableBase = 0xAC00;
constexpr UChar32 kInitialBase = 0x1100;
constexpr UChar32 kMedialBase = 0x1161;
constexpr UChar32 kFinalBase = 0x11A7; // one before the first final: 0 means none
constexpr std::int32_t kMedialCount = 21;
constexpr std::int32_t kFinalCount = 28;
constexpr std::int32_t kSyllableCount = 19 * kMedialCount * kFinalCount;

icu::UnicodeString withHangulLetters(const icu::UnicodeString& text) {
    icu::UnicodeString result;
    for (std::int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        i += U16_LENGTH(c);
        const std::int32_t index = c - kSyllableBase;
        if (index < 0 || index >= kSyllableCount) {
            result.append(c);
            continue;
        }
        result.append(kInitialBase + index / (kMedialCount * kFinalCount));
        result.append(kMedialBase + index % (kMedialCount * kFinalCount) / kFinalCount);
        if (const std::int32_t final = index % kFinalCount; final != 0) {
            result.append(kFinalBase + final);
        }
    }
    return result;
}

icu::UnicodeString foldedText(std::string_view text) {
    // Marks go before folding: U+0345 (the Greek iota subscript) is a mark that would otherwise
    // fold to a letter.
    icu::UnicodeString result = withoutNonspacingMarks(normalized(fromUtf8(text), Form::nfd));
    result.foldCase(U_FOLD_CASE_DEFAULT); // full folding: "ß" and "ẞ" both become "ss"
    // Folding may map a letter to one with a mark of its own; those go as well.
    result = withoutNonspacingMarks(normalized(result, Form::nfd));
    return normalized(result, Form::nfc);
}

} // namespace

std::string nfc(std::string_view text) {
    return toUtf8(normalized(fromUtf8(text), Form::nfc));
}

std::string nfd(std::string_view text) {
    return toUtf8(normalized(fromUtf8(text), Form::nfd));
}

std::string folded(std::string_view text) {
    return toUtf8(foldedText(text));
}

std::string foldedForMatching(std::string_view text) {
    // Only the syllables are spelt out, not the whole text decomposed: a full decomposition
    // would split other letters too (Tamil "ஔ" into "ஒ" and a length mark) and change their
    // matches.
    return toUtf8(withHangulLetters(foldedText(text)));
}

std::string lowercased(std::string_view text) {
    icu::UnicodeString result = normalized(fromUtf8(text), Form::nfc);
    result.toLower(icu::Locale::getRoot());
    // Lowering can decompose (U+0130 becomes "i" and a combining dot).
    return toUtf8(normalized(result, Form::nfc));
}

std::size_t graphemeCount(std::string_view text) {
    const icu::UnicodeString unicodeText = fromUtf8(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || characters == nullptr) {
        return static_cast<std::size_t>(unicodeText.countChar32());
    }
    characters->setText(unicodeText);
    std::size_t count = 0;
    for (std::int32_t boundary = characters->next(); boundary != icu::BreakIterator::DONE;
         boundary = characters->next()) {
        ++count;
    }
    return count;
}

bool isWordCharacterAt(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) {
        return false;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (bytes[offset] < 0x80) {
        return isWordCodePoint(bytes[offset]);
    }
    // A character is at most four bytes, so a window keeps the index arithmetic in int32_t.
    const std::int32_t length =
        static_cast<std::int32_t>(std::min<std::size_t>(text.size() - offset, 4));
    std::int32_t index = 0;
    UChar32 c = 0;
    U8_NEXT(bytes + offset, index, length, c);
    return isWordCodePoint(c);
}

bool isWordCharacterBefore(std::string_view text, std::size_t offset) {
    if (offset == 0 || offset > text.size()) {
        return false;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (bytes[offset - 1] < 0x80) {
        return isWordCodePoint(bytes[offset - 1]);
    }
    const std::size_t start = offset >= 4 ? offset - 4 : 0;
    std::int32_t index = static_cast<std::int32_t>(offset - start);
    UChar32 c = 0;
    U8_PREV(bytes + start, 0, index, c);
    return isWordCodePoint(c);
}

std::string droppingLastGrapheme(std::string_view text) {
    const icu::UnicodeString unicodeText = fromUtf8(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    std::int32_t end = 0;
    if (U_FAILURE(status) || characters == nullptr) {
        end = unicodeText.isEmpty() ? 0 : unicodeText.moveIndex32(unicodeText.length(), -1);
    } else {
        characters->setText(unicodeText);
        characters->last();
        end = std::max<std::int32_t>(characters->previous(), 0);
    }
    return toUtf8(icu::UnicodeString(unicodeText, 0, end));
}

int compareCodePoints(std::string_view a, std::string_view b) {
    // UTF-8 byte order is code-point order, so the NFC texts compare as bytes.
    const int order = nfc(a).compare(nfc(b));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::string trimmingWhitespaceAndNewlines(std::string_view text) {
    const icu::UnicodeString unicodeText = fromUtf8(text);
    std::int32_t start = 0;
    std::int32_t end = unicodeText.length();
    while (start < end && u_isUWhiteSpace(unicodeText.char32At(start))) {
        start = unicodeText.moveIndex32(start, 1);
    }
    while (end > start) {
        const std::int32_t previous = unicodeText.moveIndex32(end, -1);
        if (!u_isUWhiteSpace(unicodeText.char32At(previous))) {
            break;
        }
        end = previous;
    }
    return toUtf8(icu::UnicodeString(unicodeText, start, end - start));
}

} // namespace velmora::base::unicode
