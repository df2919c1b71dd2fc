#pragma once

#include <cstdint>
#include <string>

namespace velmora::shell {

// A byte count as a file size is written for people: decimal units of 1000 ("bytes", "KB",
// "MB", "GB", "TB", "PB", "EB"), no decimals for KB, one for MB and two from GB on, without
// trailing zeros, rounded half up. The text does not depend on the process's locale: the
// decimal point is always "." ("1 byte", "999 bytes", "12 KB", "1 MB", "1.5 MB", "2.35 GB").
std::string fileStyleByteCount(std::uint64_t bytes);

} // namespace velmora::shell
