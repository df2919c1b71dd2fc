#pragma once

#include <filesystem>
#include <string_view>

namespace velmora::update {

// Unpacks a zip archive into a folder without ever writing outside it. Entries are folders,
// regular files (permission bits kept, set-id bits dropped) and relative links that only lead
// further down ("lib.so" → "lib.so.6"; none with ".." or an absolute target). An absolute
// name, a "." or ".." component, any other kind of entry, an entry that is already there, or
// one reached through a link is refused, and so is an archive whose contents fail their checks.
class ArchiveUnpacker {
public:
    // Unpacks the archive `bytes` into the existing, empty folder `destination`; throws
    // UpdateError (archiveInvalid) at the first entry it refuses or cannot write, leaving what
    // it wrote so far for the caller to remove.
    static void unpack(std::string_view bytes, const std::filesystem::path& destination);
};

} // namespace velmora::update
