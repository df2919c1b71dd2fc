#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Unicode text helpers over ICU. All text is UTF-8; invalid sequences are replaced by U+FFFD.
namespace velmora::base::unicode {

// Canonical composition (NFC): the form names and identifiers are compared in.
std::string nfc(std::string_view text);
// Canonical decomposition (NFD).
std::string nfd(std::string_view text);
// NFC text with case and diacritics folded away, for case- and diacritic-insensitive matching.
std::string folded(std::string_view text);
// folded() with each precomposed Hangul syllable spelt out in its conjoining letters, so that a
// syllable an input method is still composing ("구") begins the finished one ("국"). Nothing
// else differs from folded(). For matching only: it orders differently, so sort by folded().
std::string foldedForMatching(std::string_view text);
// The number of user-perceived characters (extended grapheme clusters).
std::size_t graphemeCount(std::string_view text);
// The text without its last user-perceived character (a whole extended grapheme cluster, so no
// half surrogate pair or stray combining mark stays behind).
std::string droppingLastGrapheme(std::string_view text);
// NFC text in lower case by the root locale's full case mapping ("ẞ" becomes "ß"), for
// case-insensitive keys of identifiers.
std::string lowercased(std::string_view text);

// Whether the character that begins at byte `offset` of `text` is a word character as regular
// expressions see it (\w: letters, marks, decimal digits, connector punctuation and the two
// joiners); false at the end of the text and for ill-formed UTF-8.
bool isWordCharacterAt(std::string_view text, std::size_t offset);
// The same for the character that ends at byte `offset`; false at the start of the text.
bool isWordCharacterBefore(std::string_view text, std::size_t offset);

// Code-point order of the NFC forms: negative, zero or positive like strcmp.
int compareCodePoints(std::string_view a, std::string_view b);
// Removes white space and line breaks (Unicode White_Space) from both ends.
std::string trimmingWhitespaceAndNewlines(std::string_view text);

} // namespace velmora::base::unicode
