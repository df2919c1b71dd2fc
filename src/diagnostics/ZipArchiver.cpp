/*
 * Walks a folder into a flat list of entries, feeds that list to libzip and hands the finished
 * bytes to the file system. collect() reads the file contents up front, ArchiveBuilder registers
 * them through add(), and finish() has libzip write the archive into a memory buffer and copies
 * that buffer out. libzip borrows the entries' bytes, so the list must stay alive and unchanged
 * until finish() returns. libzip's own errors are turned into exceptions by failArchive().
 */
#include "diagnostics/ZipArchiver.h"

#include "base/SystemError.h"
#include "core/model/LauncherError.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace velmora::diagnostics {
namespace {

namespace fs = std::filesystem;

// One member of the archive, in the order written.
struct Entry {
    std::string name = {}; // inside the archive; folders end in "/"
    bool isFolder = false;
    base::Bytes bytes = {};
    std::time_t modified = 0;
    unsigned mode = 0600;
};

[[noreturn]] void failArchive(const std::string& cause) {
    throw core::LauncherError::storageFailure("diagnostics archive failed (" + cause + ")");
}

// Depth first, with a folder's entry pushed before its children: a folder `logs` holding `b` and
// `a` gives logs/, logs/a, logs/b. `path` is the place on disk and `name` the place in the
// archive; both grow together. The contents of all files are in memory at once.
void collect(const base::FileSystem& files, const fs::path& path, const std::string& name,
             std::vector<Entry>& entries) {
    const std::optional<base::FileStatus> status = files.status(path);
    if (!status) {
        throw base::SystemError::fromErrno(ENOENT);
    }
    // Whole seconds are what libzip takes; the division drops the fraction, so 1'500'000'000 ns
    // becomes 1.
    const auto modified = static_cast<std::time_t>(status->modifiedNanoseconds / 1'000'000'000);
    if (status->type == base::FileType::directory) {
        entries.push_back(Entry{name + "/", true, {}, modified, 0700});
        std::vector<std::string> children = files.list(path);
        // Makes the entry order depend on the names alone, not on the order the folder is listed
        // in.
        std::sort(children.begin(), children.end());
        for (const std::string& child : children) {
            collect(files, path / child, name + "/" + child, entries);
        }
        return;
    }
    if (status->type != base::FileType::regular) {
        throw base::SystemError::fromErrno(ENOTSUP); // a link or device has no place here
    }
    entries.push_back(Entry{name, false, files.readAll(path), modified, 0600});
}

// Closes the archive into its memory source on success; discards everything on failure.
class ArchiveBuilder {
public:
    // A constructor that throws gets no destructor call, so both failure branches release what
    // exists so far. The cause is copied first because its text may belong to error_, which
    // zip_error_fini() clears.
    ArchiveBuilder() {
        zip_error_init(&error_);
        buffer_ = zip_source_buffer_create(nullptr, 0, 0, &error_);
        if (buffer_ == nullptr) {
            const std::string cause = zip_error_strerror(&error_);
            zip_error_fini(&error_);
            failArchive(cause);
        }
        // On success the archive takes over this reference to buffer_; on failure it stays with
        // the caller, hence the explicit free below.
        archive_ = zip_open_from_source(buffer_, ZIP_TRUNCATE, &error_);
        if (archive_ == nullptr) {
            const std::string cause = zip_error_strerror(&error_);
            zip_source_free(buffer_);
            zip_error_fini(&error_);
            failArchive(cause);
        }
        zip_source_keep(buffer_); // the bytes are read back after closing
    }
    ~ArchiveBuilder() {
        // Still set when finish() was not reached or zip_close() failed, because a failed close
        // leaves the archive open.
        if (archive_ != nullptr) {
            zip_discard(archive_);
        }
        if (buffer_ != nullptr) {
            zip_source_free(buffer_);
        }
        zip_error_fini(&error_);
    }
    ArchiveBuilder(const ArchiveBuilder&) = delete;
    ArchiveBuilder& operator=(const ArchiveBuilder&) = delete;

    // `entry` must stay unchanged until finish(): its bytes are read then.
    void add(const Entry& entry) {
        zip_int64_t index = -1;
        if (entry.isFolder) {
            index = zip_dir_add(archive_, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t* source =
                zip_source_buffer(archive_, entry.bytes.data(), entry.bytes.size(), 0);
            if (source == nullptr) {
                fail();
            }
            // libzip takes ownership of the source only when the add succeeds, so a refused one is
            // freed here.
            index = zip_file_add(archive_, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
            if (index < 0) {
                zip_source_free(source);
            }
        }
        if (index < 0) {
            fail();
        }
        const auto index64 = static_cast<zip_uint64_t>(index);
        // Unix type and permission bits go in the upper half of the attributes: a file gives
        // 0100600 << 16 = 0x81800000, a folder 040700 << 16 = 0x41C00000.
        const zip_uint32_t type = entry.isFolder ? S_IFDIR : S_IFREG;
        if (zip_file_set_external_attributes(archive_, index64, 0, ZIP_OPSYS_UNIX,
                                             (type | entry.mode) << 16) != 0 ||
            zip_file_set_mtime(archive_, index64, entry.modified, 0) != 0) {
            fail();
        }
    }

    // Writes the archive and answers its bytes.
    base::Bytes finish() {
        // Call finish() once, after the last add(). A successful close frees the handle, so
        // archive_ is then cleared to keep the destructor from discarding it again, and later
        // errors are taken from buffer_ rather than through fail().
        if (zip_close(archive_) != 0) {
            fail();
        }
        archive_ = nullptr;
        if (zip_source_open(buffer_) != 0) {
            failArchive(zip_error_strerror(zip_source_error(buffer_)));
        }
        base::Bytes bytes;
        char chunk[64 * 1024];
        for (;;) {
            // Answers at most 65536 bytes a turn, 0 at the end and a negative count on error.
            const zip_int64_t got = zip_source_read(buffer_, chunk, sizeof chunk);
            if (got < 0) {
                const std::string cause = zip_error_strerror(zip_source_error(buffer_));
                zip_source_close(buffer_);
                failArchive(cause);
            }
            if (got == 0) {
                break;
            }
            bytes.append(chunk, static_cast<std::size_t>(got));
        }
        zip_source_close(buffer_);
        return bytes;
    }

private:
    // Usable only while archive_ is open, since the message is read from it.
    [[noreturn]] void fail() { failArchive(zip_strerror(archive_)); }

    zip_error_t error_{};
    zip_source_t* buffer_ = nullptr; // owned (kept past the archive's close)
    zip_t* archive_ = nullptr;       // owned until closed
};

} // namespace

void ZipArchiver::archive(const fs::path& source, const fs::path& archive) const {
    // A trailing slash leaves the filename empty: "/tmp/logs/" falls back to its parent path
    // "/tmp/logs" and so gives "logs", just as "/tmp/logs" does.
    const fs::path folder = source.lexically_normal();
    const fs::path name =
        folder.has_filename() ? folder.filename() : folder.parent_path().filename();
    std::vector<Entry> entries;
    collect(*fileManager_, source, name.string(), entries);
    // Declared after the completed list, so no entry moves while its bytes are borrowed and the
    // builder is destroyed first.
    ArchiveBuilder builder;
    for (const Entry& entry : entries) {
        builder.add(entry);
    }
    // finish() completes before the replace begins, so a libzip failure leaves an existing file at
    // `archive` untouched.
    fileManager_->replaceAtomically(archive, builder.finish(), 0600);
}

} // namespace velmora::diagnostics
