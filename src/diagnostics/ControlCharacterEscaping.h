#pragma once

#include <string>
#include <string_view>

namespace velmora::diagnostics {

// `text` with every control character written as an escape, so that a message can never end
// its line early or forge another: line feed, carriage return and tab as "\n", "\r" and "\t",
// the other C0 controls and DEL as "\x1B" and the like, the C1 controls and the Unicode line
// and paragraph separators as "\u0085" and the like. Everything else, ill-formed UTF-8
// included, is kept byte for byte.
std::string escapeControlCharacters(std::string_view text);

} // namespace velmora::diagnostics
