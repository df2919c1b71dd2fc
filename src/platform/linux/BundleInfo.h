#pragma once

#include "base/FileSystem.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::platform_linux {

// What the system reads from a bundle's Contents/Info.plist (XML or binary property list).
struct BundleInfo {
    std::optional<std::string> executableName;   // CFBundleExecutable
    std::optional<std::string> bundleIdentifier; // CFBundleIdentifier

    // The Info.plist of `bundle`. Throws SystemError when the file cannot be read; nothing when
    // it is not a property list whose top level is a dictionary.
    static std::optional<BundleInfo> read(const base::FileSystem& fileSystem,
                                          const std::filesystem::path& bundle);
    // The same, from the file's bytes.
    static std::optional<BundleInfo> parse(std::string_view bytes);

    // The size beyond which an Info.plist is not read.
    static constexpr std::size_t maximumSize = std::size_t{1} << 20;
};

} // namespace velmora::platform_linux
