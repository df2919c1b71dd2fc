/*
 * Recognises errors that mean a missing file, and writes a byte buffer to a file that must not
 * exist beforehand. The check follows the chain of underlying errors and tests each by domain and
 * code. The write creates the file exclusively, loops until the bytes are taken, then closes it; a
 * SystemError on the way surfaces as a LauncherError.
 */
#include "storage/StoredBytes.h"

#include "core/model/LauncherError.h"

#include <cerrno>
#include <memory>
#include <string>

namespace velmora::storage {
namespace {

// Cocoa's "file read, no such file" and "no such file" codes.
constexpr std::int64_t kCocoaFileReadNoSuchFile = 260;
constexpr std::int64_t kCocoaFileNoSuchFile = 4;

// The domain decides how a code is read: 4 means a missing file under Cocoa, while POSIX gives
// that number to EINTR.
bool meansNoSuchFile(const base::SystemError& error) {
    if (error.domain() == base::kCocoaErrorDomain) {
        return error.code() == kCocoaFileReadNoSuchFile || error.code() == kCocoaFileNoSuchFile;
    }
    return error.isPosix(ENOENT);
}

} // namespace

bool StoredBytes::isMissing(const base::SystemError& error) {
    for (const base::SystemError* current = &error; current != nullptr;
         current = current->underlying()) {
        if (meansNoSuchFile(*current)) {
            return true;
        }
    }
    return false;
}

bool StoredBytes::createExclusively(const base::Bytes& bytes, const std::filesystem::path& path,
                                    base::FileSystem& fileManager, std::string_view what,
                                    std::string_view copy) {
    std::unique_ptr<base::WritableFile> file;
    try {
        file = fileManager.createExclusive(path, 0600);
    } catch (const base::SystemError& error) {
        throw core::LauncherError::storageFailure("could not preserve " + std::string(what) +
                                                  " (errno " + std::to_string(error.code()) + ")");
    }
    if (file == nullptr) {
        return false;
    }

    std::size_t written = 0;
    bool failed = false;
    try {
        // A write may take fewer bytes than offered, so the loop advances by what was taken. A
        // step of zero ends it: with 6 of 10 bytes taken, the 6 < 10 test below fails the call.
        // Empty input skips the loop and leaves an empty file.
        while (written < bytes.size()) {
            const std::size_t step = file->write(bytes.data() + written, bytes.size() - written);
            if (step == 0) {
                break;
            }
            written += step;
        }
    } catch (const base::SystemError&) {
        failed = true;
    }
    try {
        file->close();
    } catch (const base::SystemError&) {
        // Bytes that never reached the disk are not a preserved copy.
        failed = true;
    }
    file.reset();

    // A partial file left here would make a later call for this path return false, as if the name
    // held a finished copy.
    if (failed || written < bytes.size()) {
        try {
            fileManager.remove(path);
        } catch (const base::SystemError&) {
            // The copy is already lost; the error below is what the caller needs to hear.
        }
        throw core::LauncherError::storageFailure("could not write " + std::string(copy));
    }
    return true;
}

} // namespace velmora::storage
