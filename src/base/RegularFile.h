#pragma once

#include "base/Bytes.h"

#include <cstddef>
#include <filesystem>

namespace velmora::base {

// The whole of the regular file at `path` (symbolic links followed), read without ever waiting
// on it: a named pipe, a device or a socket in its place is refused before it is opened, and
// once more after (opened without blocking) in case the path changed meanwhile. Throws
// SystemError: EISDIR for a directory, EINVAL for any other file that is not regular, EFBIG
// for one larger than `maxBytes`, and the errno of a failed open or read. Any thread.
Bytes readRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

} // namespace velmora::base
