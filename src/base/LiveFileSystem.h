#pragma once

#include "base/FileSystem.h"

namespace velmora::base {

// The file system of this machine, through POSIX calls. It holds no state, so one instance may
// serve any number of threads.
class LiveFileSystem final : public FileSystem {
public:
    // Reads the whole file; EISDIR for a directory, EFBIG past `maxBytes`.
    Bytes readAll(const std::filesystem::path& path,
                  std::size_t maxBytes = kDefaultReadLimit) const override;
    // Writes a hidden temporary file beside `path` and renames it over `path`; the temporary file
    // is removed again on any failure before the rename.
    ReplaceResult replaceAtomically(const std::filesystem::path& path, const Bytes& bytes,
                                    unsigned mode = 0600) override;
    // link(2) to a fresh hidden name beside `target`, then rename(2) over it.
    void replaceWithLink(const std::filesystem::path& source,
                         const std::filesystem::path& target) override;
    // open(O_WRONLY|O_CREAT|O_APPEND) and write(2) until every byte is written.
    void append(const std::filesystem::path& path, const Bytes& bytes,
                unsigned mode = 0600) override;
    // Opens a new file with open(O_CREAT|O_EXCL); closing it syncs the file and its folder.
    std::unique_ptr<WritableFile> createExclusive(const std::filesystem::path& path,
                                                  unsigned mode = 0600) override;
    // renameat2 with RENAME_NOREPLACE.
    int renameExclusive(const std::filesystem::path& from,
                        const std::filesystem::path& to) override;
    // mkdir of each missing component with `mode` (subject to the umask).
    void createDirectories(const std::filesystem::path& path, unsigned mode = 0700) override;
    // lstat.
    std::optional<FileType> typeOf(const std::filesystem::path& path) const override;
    // lstat.
    std::optional<FileStatus> status(const std::filesystem::path& path) const override;
    // stat.
    bool exists(const std::filesystem::path& path) const override;
    // getdents64, without "." and "..".
    std::vector<std::string> list(const std::filesystem::path& directory) const override;
    // unlink, or rmdir for a directory.
    void remove(const std::filesystem::path& path) override;
    // Depth first, never following symbolic links.
    void removeAll(const std::filesystem::path& path) override;
    // Regular files with their bytes and permissions, directories with their permissions,
    // symbolic links as links; any other kind of file fails with ENOTSUP. A failed copy removes
    // what it created.
    void copyTree(const std::filesystem::path& from, const std::filesystem::path& to) override;
    // open(O_CREAT|O_NOFOLLOW), then flock(LOCK_EX|LOCK_NB); the lock lives with the descriptor.
    std::unique_ptr<FileLock> tryLockExclusive(const std::filesystem::path& path,
                                               unsigned mode = 0600) override;
};

} // namespace velmora::base
