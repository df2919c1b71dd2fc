#pragma once

#include "base/FileSystem.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmora::live {

// What a process in /proc runs: its executable and, for an interpreter, the script it was
// handed (an absolute path among its first two arguments). Empty when the process is gone or
// not ours to read.
std::vector<std::filesystem::path> programPathsOf(const base::FileSystem& fileSystem,
                                                  const std::filesystem::path& processFolder);
// Whether `name` is the folder of a process in /proc (all digits).
bool isProcessFolderName(const std::string& name);
// The bundle identifier in `bundle`'s Info.plist, if it can be read.
std::optional<std::string> bundleIdentifierOf(const base::FileSystem& fileSystem,
                                              const std::filesystem::path& bundle);

} // namespace velmora::live
