#pragma once

#include "base/FileSystem.h"
#include "live/DesktopEntry.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace velmora::live {

// The desktop entry files Velmora keeps for itself (its login item, its icon for docks and
// menus). It writes one only where no file is, or over a file it wrote itself, which it marks
// with "X-Velmora-Managed=true"; anything else at that name is the user's and stays untouched.
struct DesktopEntryFile {
    DesktopEntryFile() = delete;

    // Who holds a desktop entry's name.
    enum class Occupant { none, velmora, other };

    // The key that marks an entry as written by Velmora.
    static constexpr std::string_view managedKey = "X-Velmora-Managed";
    // The most a desktop entry may hold; a larger file is not read.
    static constexpr std::size_t maxBytes = 64 * 1024;

    // The entry in the regular file `path`; nothing when there is none, it is no regular file,
    // or it cannot be read or parsed.
    static std::optional<DesktopEntry> read(const std::filesystem::path& path,
                                            const base::FileSystem& files);
    // Who holds `path`: nobody, Velmora (a readable entry with the mark), or someone else (any
    // other file, link or folder). Throws SystemError when the path cannot be examined.
    static Occupant occupant(const std::filesystem::path& path, const base::FileSystem& files);

    // Puts `entry`, with the mark added, at `path` (mode 0644), creating the folder (0700)
    // when missing. The file appears whole: it is written beside its place and renamed over
    // it, without replacing when the name was free. Throws SystemError when it cannot, with
    // EEXIST when someone else holds the name (which is then left as it was).
    static void install(const std::filesystem::path& path, DesktopEntry entry,
                        base::FileSystem& files);
};

} // namespace velmora::live
