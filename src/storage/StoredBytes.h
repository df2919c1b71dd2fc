#pragma once

#include "base/Bytes.h"
#include "base/FileSystem.h"
#include "base/SystemError.h"

#include <filesystem>
#include <string_view>

namespace velmora::storage {

// The two file-level operations every store shares. No instances.
struct StoredBytes {
    StoredBytes() = delete;

    // True when `error`, or any error beneath it, means that no such file exists.
    static bool isMissing(const base::SystemError& error);

    // Writes `bytes` to a new file at `path` (mode 0600) only if nothing of that name exists.
    // Returns false, having written nothing, when the name is taken; true once every byte is
    // written. Throws LauncherError(storageFailure) naming `what` or `copy` on failure.
    static bool createExclusively(const base::Bytes& bytes, const std::filesystem::path& path,
                                  base::FileSystem& fileManager, std::string_view what,
                                  std::string_view copy);
};

} // namespace velmora::storage
