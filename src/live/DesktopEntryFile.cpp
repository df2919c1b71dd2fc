#include "live/DesktopEntryFile.h"

#include "base/SystemError.h"
#include "base/Uuid.h"

#include <cerrno>
#include <memory>
#include <string>

namespace velmora::live {
namespace {

constexpr unsigned kEntryMode = 0644;

base::SystemError heldBySomeoneElse(const std::filesystem::path& path) {
    return base::SystemError(std::string(base::kPosixErrorDomain), EEXIST,
                             "a file Velmora did not write is in the way: " + path.string());
}

void writeAll(base::WritableFile& file, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const std::size_t wrote = file.write(text.data() + done, text.size() - done);
        if (wrote == 0) {
            throw base::SystemError::fromErrno(EIO);
        }
        done += wrote;
    }
}

// Writes `text` to a new file beside `path` and renames it into the free name `path`.
void createWhole(const std::filesystem::path& path, const std::string& text,
                 base::FileSystem& files) {
    const std::filesystem::path scratch =
        path.parent_path() / ("." + path.filename().string() + "." + base::Uuid::random().text());
    std::unique_ptr<base::WritableFile> file = files.createExclusive(scratch, kEntryMode);
    if (file == nullptr) {
        throw base::SystemError::fromErrno(EEXIST);
    }
    int renamed = 0;
    try {
        writeAll(*file, text);
        file->close();
        file.reset();
        renamed = files.renameExclusive(scratch, path);
    } catch (...) {
        file.reset();
        try {
            files.remove(scratch);
        } catch (const base::SystemError&) {
            // The scratch file is hidden; the failure below is what counts.
        }
        throw;
    }
    if (renamed != 0) {
        try {
            files.remove(scratch);
        } catch (const base::SystemError&) {
        }
        if (renamed == EEXIST) {
            throw heldBySomeoneElse(path); // it appeared meanwhile
        }
        throw base::SystemError::fromErrno(renamed);
    }
}

} // namespace

std::optional<DesktopEntry> DesktopEntryFile::read(const std::filesystem::path& path,
                                                   const base::FileSystem& files) {
    try {
        if (files.typeOf(path) != base::FileType::regular) {
            return std::nullopt;
        }
        return DesktopEntry::parse(files.readAll(path, maxBytes));
    } catch (const base::SystemError&) {
        return std::nullopt;
    }
}

DesktopEntryFile::Occupant DesktopEntryFile::occupant(const std::filesystem::path& path,
                                                      const base::FileSystem& files) {
    const std::optional<base::FileType> type = files.typeOf(path);
    if (!type) {
        return Occupant::none;
    }
    const std::optional<DesktopEntry> entry = read(path, files);
    return entry && entry->isTrue(managedKey) ? Occupant::velmora : Occupant::other;
}

void DesktopEntryFile::install(const std::filesystem::path& path, DesktopEntry entry,
                               base::FileSystem& files) {
    entry.set(managedKey, "true");
    const std::string text = entry.text();
    files.createDirectories(path.parent_path(), 0700);
    switch (occupant(path, files)) {
    case Occupant::none:
        createWhole(path, text, files);
        return;
    case Occupant::velmora:
        // A failed folder sync leaves the new entry in place, which is all a dock reads.
        files.replaceAtomically(path, text, kEntryMode);
        return;
    case Occupant::other:
        throw heldBySomeoneElse(path);
    }
}

} // namespace velmora::live
