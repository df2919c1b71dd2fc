#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace velmora::input {

// The SHA-256 of the file at `path` as 64 lowercase hexadecimal digits, read in pieces so that
// a large file costs no memory; nothing when it cannot be read.
std::optional<std::string> sha256OfFile(const std::filesystem::path& path);

} // namespace velmora::input
