/*
 * Moves one application bundle into the invoking user's Trash by a single rename between two
 * folders held open as descriptors. fromArguments checks the form of the argument list and splits
 * the paths into components; it touches no file. run then tests where the paths lie, opens the
 * Trash and the source folder one component at a time, compares the bundle's device and inode,
 * renames, and compares again. The checks and the rename use the same descriptors, so exchanging a
 * folder on the path afterwards does not redirect the move.
 */
#include "live/trashhelper/PrivilegedTrashMove.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace velmora::live::trashhelper {
namespace {

// An open descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    // Swaps instead of closing: the old descriptor leaves with `other` and is closed when that one
    // goes.
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The components of an absolute plain path; nothing for a relative path or one with ".", ".."
// or an empty component.
std::optional<std::vector<std::string>> plainComponents(std::string_view path) {
    // A lone "/" is refused here, so a returned list has at least one component and fromArguments
    // may use back() unchecked.
    if (path.size() < 2 || path.front() != '/') {
        return std::nullopt;
    }
    std::vector<std::string> components;
    for (std::size_t start = 1;;) {
        const std::size_t end = path.find('/', start);
        // At the last component `end` is npos, and substr cuts the huge count to what is left.
        // "/opt/" fails: after "opt" an empty component remains.
        const std::string_view component = path.substr(start, end - std::min(end, start));
        if (component.empty() || component == "." || component == "..") {
            return std::nullopt;
        }
        components.emplace_back(component);
        if (end == std::string_view::npos) {
            return components;
        }
        start = end + 1;
    }
}

// Takes the text whole or not at all: from_chars stops at the first foreign character, so "12x" is
// refused, as are an empty text, a leading "+" or space and a value too large for Number.
template <typename Number> std::optional<Number> decimal(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// More than four characters, so a bare ".app" is no bundle name.
bool isBundleName(std::string_view name) {
    return name.size() > 4 && name.ends_with(".app");
}

// Opens the folder at `components` from the root, never following a link: a link anywhere on
// the way, the last component included, fails the open.
Descriptor openWithoutLinks(const std::vector<std::string>& components) {
    Descriptor folder(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (const std::string& component : components) {
        if (!folder) {
            break;
        }
        // O_PATH with O_NOFOLLOW alone would open a link itself; O_DIRECTORY makes that open fail.
        Descriptor next(::openat(folder.get(), component.c_str(),
                                 O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        // After the swap `next` holds the parent and closes it at the end of the round; a failed
        // open leaves `folder` empty and ends the walk.
        folder = std::move(next);
    }
    return folder;
}

bool isOwnedFolder(int fd, uid_t owner) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == owner;
}

// Whether `name` in `folder` is, itself and not through a link, the folder `device`/`inode`.
bool isFolder(int folder, const std::string& name, dev_t device, ino_t inode) {
    struct stat status {};
    return ::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(status.st_mode) && status.st_dev == device && status.st_ino == inode;
}

} // namespace

std::optional<PrivilegedTrashMove>
PrivilegedTrashMove::fromArguments(const std::vector<std::string>& arguments, uid_t invokingUser) {
    if (arguments.size() < 5) {
        return std::nullopt;
    }
    auto source = plainComponents(arguments[0]);
    const auto device = decimal<dev_t>(arguments[1]);
    const auto inode = decimal<ino_t>(arguments[2]);
    auto destination = plainComponents(arguments[3]);
    if (!source || !device || !inode || !destination || !isBundleName(source->back()) ||
        !isBundleName(destination->back())) {
        return std::nullopt;
    }
    PrivilegedTrashMove move;
    for (std::size_t i = 4; i < arguments.size(); ++i) {
        auto folder = plainComponents(arguments[i]);
        if (!folder) {
            return std::nullopt;
        }
        move.applicationFolders_.push_back(std::move(*folder));
    }
    // The name is taken before pop_back drops it: "/opt/A.app" becomes the folder {"opt"} and the
    // name "A.app".
    move.sourceName_ = std::move(source->back());
    source->pop_back();
    move.sourceFolder_ = std::move(*source);
    move.device_ = *device;
    move.inode_ = *inode;
    move.destinationName_ = std::move(destination->back());
    destination->pop_back();
    move.destinationFolder_ = std::move(*destination);
    move.invokingUser_ = invokingUser;
    return move;
}

// A PKEXEC_UID that is not a plain decimal number in range counts as unset.
uid_t PrivilegedTrashMove::invokingUser() {
    if (const char* user = std::getenv("PKEXEC_UID")) {
        if (const auto uid = decimal<uid_t>(user)) {
            return *uid;
        }
    }
    return ::getuid();
}

TrashHelperStatus PrivilegedTrashMove::run() const {
    // Compares whole components, so the folder /opt/apps admits /opt/apps/sub/A.app but not
    // /opt/apps2/A.app.
    const bool inApplicationFolder = std::any_of(
        applicationFolders_.begin(), applicationFolders_.end(), [&](const Components& folder) {
            return folder.size() <= sourceFolder_.size() &&
                   std::equal(folder.begin(), folder.end(), sourceFolder_.begin());
        });
    if (!inApplicationFolder) {
        return TrashHelperStatus::applicationFolderNotSafe;
    }

    // The Trash and its "files" folder are the invoking user's own real folders.
    const std::size_t depth = destinationFolder_.size();
    // The depth test comes first: with a shorter path the indexes after it would wrap round.
    if (depth < 2 || destinationFolder_[depth - 2] != "Trash" ||
        destinationFolder_[depth - 1] != "files") {
        return TrashHelperStatus::trashNotSafe;
    }
    const Descriptor trash =
        openWithoutLinks(Components(destinationFolder_.begin(), destinationFolder_.end() - 1));
    if (!trash || !isOwnedFolder(trash.get(), invokingUser_)) {
        return TrashHelperStatus::trashNotSafe;
    }
    const Descriptor files(
        ::openat(trash.get(), "files", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!files || !isOwnedFolder(files.get(), invokingUser_)) {
        return TrashHelperStatus::trashNotSafe;
    }

    const Descriptor folder = openWithoutLinks(sourceFolder_);
    if (!folder) {
        return TrashHelperStatus::applicationFolderNotSafe;
    }
    if (!isFolder(folder.get(), sourceName_, device_, inode_)) {
        return TrashHelperStatus::sourceChanged;
    }
    // RENAME_NOREPLACE makes the kernel refuse a taken name with EEXIST in the same step. A rename
    // cannot cross file systems, so a Trash on another one ends as moveFailed.
    if (::renameat2(folder.get(), sourceName_.c_str(), files.get(), destinationName_.c_str(),
                    RENAME_NOREPLACE) != 0) {
        return errno == EEXIST ? TrashHelperStatus::destinationTaken
                               : TrashHelperStatus::moveFailed;
    }
    // Whoever can write the source folder could have put another folder under the name since
    // the check: that one goes back.
    if (!isFolder(files.get(), destinationName_, device_, inode_)) {
        ::renameat2(files.get(), destinationName_.c_str(), folder.get(), sourceName_.c_str(),
                    RENAME_NOREPLACE);
        // The answer is the same however the way back went; RENAME_NOREPLACE there spares whatever
        // took the old name meanwhile.
        return TrashHelperStatus::sourceChanged;
    }
    return TrashHelperStatus::moved;
}

} // namespace velmora::live::trashhelper
