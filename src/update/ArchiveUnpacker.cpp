/*
 * Extracts an in-memory zip archive below an already existing folder, one entry at a time in
 * archive order. Each entry's name is split into components, its kind is taken from the Unix mode
 * or from a trailing slash, and its parent folders are opened one by one from the destination's
 * descriptor. Because each step is relative to an open descriptor and refuses links, a link placed
 * by an earlier entry cannot redirect a later one. Contents are streamed through one reader that
 * compares them with the stated size. The first problem throws, and the scope-bound owners close
 * the archive and descriptors.
 */
#include "update/ArchiveUnpacker.h"

#include "update/UpdateError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velmora::update {
namespace {

UpdateError refused(const std::string& why) {
    return UpdateError::of(UpdateErrorCode::archiveInvalid, "the update archive " + why);
}

// zip_discard closes the archive without writing anything back, unlike zip_close, which would try
// to commit changes.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

// A file descriptor closed on scope exit.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    // Swapping hands the old descriptor to the expiring source object, whose destructor closes it.
    // parentOf relies on this to release each folder as it steps into the next.
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int get() const { return fd_; }

private:
    int fd_ = -1;
};

// The components of an entry name, refusing names that could leave the folder.
std::vector<std::string> componentsOf(const std::string& name) {
    if (name.empty() || name.front() == '/') {
        throw refused("holds an absolute or empty name: " + name);
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    // "a/b" yields "a" and "b", while "a//b" is refused for its empty middle part. As the name is
    // neither empty nor starts with a slash, the result holds at least one component, which lets
    // unpack call back() on it.
    while (start < name.size()) {
        const std::size_t slash = name.find('/', start);
        const std::size_t end = slash == std::string::npos ? name.size() : slash;
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            throw refused("holds an unsafe name: " + name);
        }
        parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

// Opens (making it when `create`) the folder `name` inside `parent`, never through a link.
Descriptor openFolder(int parent, const std::string& name, bool create, const std::string& entry) {
    // EEXIST is accepted because several entries can share a folder, and a folder's own entry may
    // come after its files. The open below then decides whether what stands there really is a
    // folder.
    if (create && ::mkdirat(parent, name.c_str(), 0755) != 0 && errno != EEXIST) {
        throw refused("could not make " + entry + ": " + std::strerror(errno));
    }
    Descriptor folder(
        ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.get() < 0) {
        throw refused("reaches " + entry + " through something that is not a folder");
    }
    return folder;
}

// The folder that holds the last component, made on the way.
Descriptor parentOf(int root, const std::vector<std::string>& parts, const std::string& entry) {
    // Works on a duplicate, so that closing it while descending leaves the root open for the next
    // entry. For "a/b/c.txt" the loop opens "a", then "b", and returns "b"; for a single component
    // the duplicate of the root itself is returned.
    Descriptor current(::fcntl(root, F_DUPFD_CLOEXEC, 0));
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        current = openFolder(current.get(), parts[i], true, entry);
    }
    return current;
}

// Reads the whole entry `index` into `write`, checking its size and checksum.
template <typename Write>
void readEntry(zip_t* archive, zip_uint64_t index, zip_uint64_t size, const std::string& name,
               Write write) {
    const std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive, index, 0));
    if (!entry) {
        throw refused("cannot open " + name + ": " + zip_strerror(archive));
    }
    std::vector<char> buffer(64 * 1024);
    zip_uint64_t total = 0;
    // Reads until libzip reports the end instead of stopping at the stated size, since the
    // checksum is compared only when the end of the data is reached.
    while (true) {
        const zip_int64_t count = zip_fread(entry.get(), buffer.data(), buffer.size());
        if (count < 0) {
            throw refused("holds a damaged " + name + ": " + zip_file_strerror(entry.get()));
        }
        if (count == 0) {
            break;
        }
        total += static_cast<zip_uint64_t>(count);
        // Tested before the chunk is passed on, so the writer never receives more than the stated
        // size, even when the data expands further.
        if (total > size) {
            throw refused("holds " + name + " longer than it says");
        }
        write(buffer.data(), static_cast<std::size_t>(count));
    }
    if (total != size) {
        throw refused("holds " + name + " shorter than it says");
    }
}

void writeAll(int fd, const char* data, std::size_t length, const std::string& name) {
    // One write may take only part of the data, so pointer and length move on by what was taken.
    // An interrupted call is repeated; a result of zero counts as failure, as retrying it could
    // loop forever.
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            throw refused("could not write " + name + ": " + std::strerror(errno));
        }
        data += written;
        length -= static_cast<std::size_t>(written);
    }
}

// A link target that stays below the link's own folder: relative, no "." or "..".
void checkLinkTarget(const std::string& target, const std::string& name) {
    // symlinkat takes a C string and would cut the target at an embedded NUL, so the link made
    // would differ from the text checked here.
    if (target.empty() || target.front() == '/' || target.find('\0') != std::string::npos) {
        throw refused("holds a link leading out of the installation: " + name);
    }
    std::size_t start = 0;
    // The bound is <= so that a trailing slash is seen as an empty last part: for "lib/" start
    // becomes 4, equal to the size, and the target is refused. For "lib" start becomes 4, past the
    // size of 3, and the loop ends.
    while (start <= target.size()) {
        const std::size_t slash = target.find('/', start);
        const std::size_t end = slash == std::string::npos ? target.size() : slash;
        const std::string part = target.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            throw refused("holds a link leading out of the installation: " + name);
        }
        start = end + 1;
    }
}

} // namespace

void ArchiveUnpacker::unpack(std::string_view bytes, const std::filesystem::path& destination) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It reads from `bytes` without copying, so the
    // caller's memory must stay valid until the archive is closed at the end of this call.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) {
        zip_error_fini(&error);
        throw refused("cannot be read");
    }
    const std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        // The archive takes over the source only when opening succeeds, so on failure it must be
        // freed here. The message is copied before zip_error_fini, which may release its text.
        zip_source_free(source);
        const std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw refused("is not a zip archive: " + why);
    }
    zip_error_fini(&error);

    const Descriptor root(
        ::open(destination.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (root.get() < 0) {
        throw refused("has no folder to go into: " + std::string(std::strerror(errno)));
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        zip_stat_init(&stat);
        // libzip marks which fields it filled in `valid`; name and size are both needed below.
        if (zip_stat_index(archive.get(), index, 0, &stat) != 0 ||
            (stat.valid & ZIP_STAT_NAME) == 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
            throw refused("holds an unreadable entry");
        }
        std::string name = stat.name;
        const bool isFolderName = name.ends_with('/');
        if (isFolderName) {
            name.pop_back();
        }
        const std::vector<std::string> parts = componentsOf(name);

        // Unix archives keep the file mode in the upper 16 bits of the attributes: 0x81ED0000
        // shifted gives octal 0100755, a regular file with permissions 0755.
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive.get(), index, 0, &system, &attributes) != 0) {
            throw refused("holds an unreadable entry: " + name);
        }
        // Only a Unix archive says what kind of entry each is; elsewhere the name does.
        mode_t mode = system == ZIP_OPSYS_UNIX ? static_cast<mode_t>(attributes >> 16) : 0;
        // Without a type the name decides, and missing permissions get a default: "readme" with
        // mode 0 becomes a regular file with 0644. Permissions that are recorded stay as they are.
        if ((mode & S_IFMT) == 0) {
            mode |= isFolderName ? S_IFDIR : S_IFREG;
            if ((mode & 0777) == 0) {
                mode |= isFolderName ? 0755 : 0644;
            }
        }
        const Descriptor parent = parentOf(root.get(), parts, name);
        const std::string& leaf = parts.back();

        // A folder entry may repeat one made earlier. Its recorded permissions are not applied;
        // mkdirat's 0755, less the umask, stands.
        if (S_ISDIR(mode)) {
            openFolder(parent.get(), leaf, true, name);
        } else if (S_ISREG(mode) && !isFolderName) {
            // O_EXCL refuses a name already taken, so a duplicate entry cannot overwrite the
            // first. The file stays private to its owner until its contents are complete.
            const Descriptor file(::openat(parent.get(), leaf.c_str(),
                                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                           0600));
            if (file.get() < 0) {
                throw refused("cannot place " + name + ": " + std::strerror(errno));
            }
            readEntry(archive.get(), index, stat.size, name,
                      [&](const char* data, std::size_t length) {
                          writeAll(file.get(), data, length, name);
                      });
            // fchmod ignores the umask, so the archive's bits apply exactly.
            if (::fchmod(file.get(), mode & 0777) != 0) {
                throw refused("cannot set the permissions of " + name);
            }
        } else if (S_ISLNK(mode) && !isFolderName) {
            // The target is gathered in memory, so its stated size is limited first; readEntry
            // then holds the data to that size.
            if (stat.size > 4096) {
                throw refused("holds an overlong link: " + name);
            }
            std::string target;
            readEntry(archive.get(), index, stat.size, name,
                      [&](const char* data, std::size_t length) { target.append(data, length); });
            checkLinkTarget(target, name);
            // The target need not exist yet, so a link may come before the file it names. An
            // existing name makes the call fail.
            if (::symlinkat(target.c_str(), parent.get(), leaf.c_str()) != 0) {
                throw refused("cannot place " + name + ": " + std::strerror(errno));
            }
        } else {
            throw refused("holds an entry that is neither a file, a folder nor a link: " + name);
        }
    }
}

} // namespace velmora::update
