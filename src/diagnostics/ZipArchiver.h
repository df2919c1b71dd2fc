#pragma once

#include "base/FileSystem.h"

#include <filesystem>

namespace velmora::diagnostics {

// Packs a folder into a zip archive whose single top-level entry is that folder, each entry
// with its modification time and a private mode (files 0600, folders 0700). The archive is built in memory and put in place
// by an atomic replace (a temporary name in the archive's folder, then a rename), so a failed
// or interrupted export never leaves a partial archive, and a second export of the same name
// replaces the first instead of adding to it.
class ZipArchiver {
public:
    // Reads and writes through `fileManager`, which must outlive the archiver.
    explicit ZipArchiver(base::FileSystem& fileManager) : fileManager_(&fileManager) {}

    // Archives `source` (regular files and folders only) as `archive`, permissions 0600.
    // Throws SystemError when a file cannot be read or the archive written, and LauncherError
    // (storageFailure, "diagnostics archive failed (...)") when the archive cannot be built.
    void archive(const std::filesystem::path& source, const std::filesystem::path& archive) const;

private:
    base::FileSystem* fileManager_ = nullptr; // not owned
};

} // namespace velmora::diagnostics
