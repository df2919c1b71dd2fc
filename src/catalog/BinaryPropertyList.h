#pragma once

#include <string_view>

namespace velmora::catalog {

// Whether `bytes` are a binary property list ("bplist00") that libplist can be given safely:
// the trailer, the offset table and every object reachable from the top lie inside the file,
// each reference names an object, no container holds itself, the nesting and the expanded
// size stay bounded (libplist copies an object once per reference), dictionary keys are texts,
// and no text holds a NUL character (libplist aborts on a key with one).
bool isSafeBinaryPropertyList(std::string_view bytes);

} // namespace velmora::catalog
