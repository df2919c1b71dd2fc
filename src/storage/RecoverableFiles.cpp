/*
 * Uses only the file name, so the directory's path stays out of the message.
 */
#include "storage/RecoverableFiles.h"

namespace velmora::storage {

std::string unreadableFileText(const std::filesystem::path& path, const base::SystemError& error) {
    return path.filename().string() + " exists but could not be read (" + error.domain() + " " +
           std::to_string(error.code()) + ")";
}

} // namespace velmora::storage
