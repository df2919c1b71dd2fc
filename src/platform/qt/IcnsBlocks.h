#pragma once

#include <string_view>

namespace velmora::qt {

// Whether every block of the ICNS file `bytes`, and every entry its table of contents lists,
// lies inside the length its header gives, and that length inside the file. Qt's ICNS reader
// believes those lengths and allocates what they say before it reads.
bool icnsBlocksFitFile(std::string_view bytes);

} // namespace velmora::qt
