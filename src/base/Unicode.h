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
// The number of user-perceived characters (extended grapheme clusters).
std::size_t graphemeCount(std::string_view text);
// The text without its last user-perceived character (a whole extended grapheme cluster, so no
// half surrogate pair or stray combining mark stays behind).
std::string droppingLastGrapheme(std::string_view text);
// NFC text in lower case by the root locale's full case mapping ("ẞ" becomes "ß"), for
// case-insensitive keys of identifiers.
std::string lowercased(std::string_view text);

// Code-point order of the NFC forms: negative, zero or positive like strcmp.
int compareCodePoints(std::string_view a, std::string_view b);
// Removes white space and line breaks (Unicode White_Space) from both ends.
std::string trimmingWhitespaceAndNewlines(std::string_view text);

} // namespace velmora::base::unicode
