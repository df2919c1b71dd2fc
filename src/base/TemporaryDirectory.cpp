/*
 * Creates a uniquely named folder and deletes its whole tree when the owning object is destroyed
 * or assigned over. A non-empty path_ is the sole mark of ownership, so moves must empty their
 * source.
 */
#include "base/TemporaryDirectory.h"

#include "base/SystemError.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace velmora::base {
namespace {

// Removes `path` and everything below it, never following links. Folders are made writable
// first, since a test may have left one read-only; every failure is ignored.
void removeTree(const std::filesystem::path& path) noexcept {
    struct stat info {};
    // lstat describes a link itself, not its target, so a link to a folder fails the S_ISDIR test
    // and is merely unlinked.
    if (::lstat(path.c_str(), &info) != 0) {
        return;
    }
    if (!S_ISDIR(info.st_mode)) {
        ::unlink(path.c_str());
        return;
    }
    ::chmod(path.c_str(), 0700);
    // Names are gathered and the stream closed before recursing, so deep trees don't hold one open
    // descriptor per level.
    std::vector<std::string> names;
    if (DIR* directory = ::opendir(path.c_str())) {
        while (const dirent* entry = ::readdir(directory)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") {
                names.emplace_back(name);
            }
        }
        ::closedir(directory);
    }
    for (const std::string& name : names) {
        removeTree(path / name);
    }
    ::rmdir(path.c_str());
}

std::filesystem::path defaultParent() {
    const char* variable = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return variable != nullptr && *variable != '\0' ? variable : "/tmp";
}

} // namespace

TemporaryDirectory::TemporaryDirectory() : TemporaryDirectory(defaultParent(), "velmora-") {}

TemporaryDirectory::TemporaryDirectory(const std::filesystem::path& parent,
                                       std::string_view prefix) {
    // mkdtemp overwrites the X's in place, hence a mutable string: "/tmp" and "velmora-" give
    // "/tmp/velmora-XXXXXX".
    std::string pattern = (parent / prefix).string() + "XXXXXX";
    // mkdtemp makes the folder readable by its owner only (mode 0700).
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw SystemError::fromErrno(errno);
    }
    path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
    removeNow();
}

TemporaryDirectory::TemporaryDirectory(TemporaryDirectory&& other) noexcept
    : path_(std::exchange(other.path_, {})) {}

TemporaryDirectory& TemporaryDirectory::operator=(TemporaryDirectory&& other) noexcept {
    // Without this check, self-assignment would delete the folder it is meant to keep.
    if (this != &other) {
        removeNow();
        path_ = std::exchange(other.path_, {});
    }
    return *this;
}

void TemporaryDirectory::removeNow() noexcept {
    if (path_.empty()) {
        return;
    }
    removeTree(path_);
    path_.clear();
}

} // namespace velmora::base
