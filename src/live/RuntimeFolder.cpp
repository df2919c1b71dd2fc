/*
 * Settles on the runtime folder from the environment, and creates and checks the fallback on disk
 * when XDG_RUNTIME_DIR gives no absolute path. The overload without parameters only gathers the
 * inputs for the other.
 */
#include "live/RuntimeFolder.h"

#include "base/SystemError.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace velmora::live {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> environment(const char* name) {
    if (const char* value = std::getenv(name)) {
        return std::string(value);
    }
    return std::nullopt;
}

} // namespace

std::string RuntimeFolder::fallbackName(uid_t user) {
    return "velmora-runtime-" + std::to_string(user);
}

fs::path RuntimeFolder::resolve(const std::optional<std::string>& xdgRuntimeDir,
                                const fs::path& temporaryRoot, uid_t user) {
    if (xdgRuntimeDir && !xdgRuntimeDir->empty() && xdgRuntimeDir->front() == '/') {
        return fs::path(*xdgRuntimeDir);
    }
    const fs::path folder = temporaryRoot / fallbackName(user);
    // EEXIST is no failure here: a folder left by an earlier run goes through the same checks
    // below as a new one.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        throw base::SystemError::fromErrno(errno);
    }
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) {
        throw base::SystemError::fromErrno(errno);
    }
    // lstat does not follow a link, so a link to a folder fails S_ISDIR. Mode 0750 leaves 050
    // under the mask and is refused; 0700 leaves 0.
    if (!S_ISDIR(info.st_mode) || info.st_uid != user || (info.st_mode & 077) != 0) {
        throw base::SystemError::fromErrno(EPERM); // someone else's, or open to others
    }
    return folder;
}

fs::path RuntimeFolder::resolve() {
    const std::optional<std::string> temporary = environment("TMPDIR");
    const fs::path root = temporary && !temporary->empty() ? fs::path(*temporary) : "/tmp";
    return resolve(environment("XDG_RUNTIME_DIR"), root, ::geteuid());
}

} // namespace velmora::live
