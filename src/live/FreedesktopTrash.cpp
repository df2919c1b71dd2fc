#include "live/FreedesktopTrash.h"

#include "live/XdgDirectories.h"

#include "base/DateFormat.h"
#include "base/SystemError.h"

#include <cerrno>
#include <exception>

namespace velmora::live {
namespace {

using base::FileType;



std::string percentEncoded(const std::string& path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                           c == '/';
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
        }
    }
    return out;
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

} // namespace

FreedesktopTrash::FreedesktopTrash(base::FileSystem& fileSystem, const base::WallClock& clock,
                                   base::TimeZone zone, Path directory)
    : fileSystem_(fileSystem), clock_(clock), zone_(std::move(zone)),
      directory_(std::move(directory)) {}

std::optional<FreedesktopTrash::Path>
FreedesktopTrash::homeTrashDirectory(const std::optional<std::string>& xdgDataHome,
                                     const std::optional<std::string>& home) {
    if (xdgDataHome && !xdgDataHome->empty() && xdgDataHome->front() == '/') {
        return Path(*xdgDataHome) / "Trash";
    }
    if (home && !home->empty() && home->front() == '/') {
        return Path(*home) / ".local" / "share" / "Trash";
    }
    return std::nullopt;
}

std::optional<FreedesktopTrash::Path> FreedesktopTrash::homeTrashDirectory() {
    const auto environment = XdgDirectories::Environment::ofThisProcess();
    return homeTrashDirectory(environment.xdgDataHome, environment.home);
}

void FreedesktopTrash::prepare() {
    for (const Path& folder : {directory_, filesDirectory(), infoDirectory()}) {
        fileSystem_.createDirectories(folder, 0700);
        if (fileSystem_.typeOf(folder) != FileType::directory) {
            throw base::SystemError::fromErrno(ENOTDIR);
        }
    }
}

std::string FreedesktopTrash::candidateName(const std::string& itemName, int attempt) {
    if (attempt <= 1) {
        return itemName;
    }
    const Path name(itemName);
    const std::string extension = name.extension().string();
    const std::string stem = extension.empty() ? itemName : name.stem().string();
    return stem + " " + std::to_string(attempt) + extension;
}

std::string FreedesktopTrash::trashInfo(const Path& original, base::WallTime deletionDate,
                                        const base::TimeZone& zone) {
    return "[Trash Info]\nPath=" + percentEncoded(original.string()) +
           "\nDeletionDate=" + base::dateFormat::trashDeletionDate(deletionDate, zone) + "\n";
}

FreedesktopTrash::Reservation FreedesktopTrash::reserve(const std::string& itemName,
                                                        const Path& original) {
    const std::string record = trashInfo(original, clock_.now(), zone_);
    for (int attempt = 1; attempt <= maximumAttempts; ++attempt) {
        const std::string name = candidateName(itemName, attempt);
        Reservation reservation{filesDirectory() / name, infoDirectory() / (name + ".trashinfo")};
        if (fileSystem_.typeOf(reservation.files)) {
            continue;
        }
        // The exclusive record claims the name against every other trasher.
        auto file = fileSystem_.createExclusive(reservation.info, 0600);
        if (!file) {
            continue;
        }
        try {
            writeAll(*file, record);
            file->close();
        } catch (...) {
            release(reservation);
            throw;
        }
        if (fileSystem_.typeOf(reservation.files)) {
            release(reservation);
            continue;
        }
        return reservation;
    }
    throw base::SystemError::fromErrno(EEXIST);
}

void FreedesktopTrash::release(const Reservation& reservation) noexcept {
    try {
        fileSystem_.remove(reservation.info);
    } catch (const std::exception&) {
        // A stale record without an item is harmless: trash viewers skip it.
    }
}

std::map<FreedesktopTrash::Path, FreedesktopTrash::Path>
FreedesktopTrash::trash(const std::vector<Path>& items) {
    std::map<Path, Path> moved;
    if (items.empty()) {
        return moved;
    }
    prepare();
    for (const Path& item : items) {
        const Path source = std::filesystem::absolute(item).lexically_normal();
        const Path normal = source.has_filename() ? source : source.parent_path();
        for (int attempt = 1;; ++attempt) {
            const Reservation reservation = reserve(normal.filename().string(), normal);
            const int error = fileSystem_.renameExclusive(normal, reservation.files);
            if (error == EEXIST && attempt < maximumAttempts) {
                release(reservation); // taken in the meantime: pick another name
                continue;
            }
            if (error != 0) {
                release(reservation);
                throw base::SystemError::fromErrno(error);
            }
            bool arrived = false;
            bool gone = false;
            try {
                arrived = fileSystem_.typeOf(reservation.files).has_value();
                gone = !fileSystem_.typeOf(normal).has_value();
            } catch (const std::exception&) {
            }
            if (arrived && gone) {
                moved.emplace(item, reservation.files);
            } else if (!arrived) {
                release(reservation);
            }
            break;
        }
    }
    return moved;
}

} // namespace velmora::live
