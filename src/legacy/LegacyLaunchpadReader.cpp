#include "legacy/LegacyLaunchpadReader.h"

#include "base/Bytes.h"
#include "base/SystemError.h"
#include "base/TemporaryDirectory.h"
#include "legacy/LegacyDatabase.h"
#include "legacy/LegacyMatching.h"

#include <cstdlib>
#include <exception>
#include <memory>
#include <utility>

namespace velmora::legacy {
namespace {

namespace fs = std::filesystem;

// The largest file copied: far beyond any arrangement, and the copy is held in memory.
constexpr std::size_t kMaxCopyBytes = base::FileSystem::kDefaultReadLimit;

// Copies the regular file `from` to the new file `to`; true also when there is nothing at
// `from`. A link, a folder or any other kind of file in its place is not copied (false).
bool copyIfPresent(base::FileSystem& files, const fs::path& from, const fs::path& to) {
    try {
        const std::optional<base::FileType> type = files.typeOf(from);
        if (!type) {
            return true;
        }
        if (*type != base::FileType::regular) {
            return false;
        }
        const base::Bytes bytes = files.readAll(from, kMaxCopyBytes);
        const std::unique_ptr<base::WritableFile> file = files.createExclusive(to, 0600);
        if (file == nullptr) {
            return false; // the name is taken in a folder only we should be writing to
        }
        for (std::size_t offset = 0; offset < bytes.size();) {
            const std::size_t written = file->write(bytes.data() + offset, bytes.size() - offset);
            if (written == 0) {
                return false;
            }
            offset += written;
        }
        file->close();
        return true;
    } catch (const base::SystemError&) {
        return false;
    }
}

} // namespace

LegacyLaunchpadReader::LegacyLaunchpadReader(std::optional<fs::path> databaseDirectory,
                                             fs::path temporaryRoot, base::FileSystem& fileManager,
                                             base::Executor& readExecutor)
    : databaseDirectory_(std::move(databaseDirectory)), temporaryRoot_(std::move(temporaryRoot)),
      fileManager_(&fileManager), readExecutor_(&readExecutor) {}

std::optional<fs::path> LegacyLaunchpadReader::systemDirectory() {
    const char* home = std::getenv("HOME");
    return systemDirectory(home != nullptr ? std::optional<fs::path>(home) : std::nullopt);
}

std::optional<fs::path>
LegacyLaunchpadReader::systemDirectory(const std::optional<fs::path>& homeDirectory) {
    if (!homeDirectory || !homeDirectory->is_absolute()) {
        return std::nullopt;
    }
    return *homeDirectory / "Library" / "Darwin" / "com.apple.dock.launchpad" / "db";
}

LegacyLaunchpadReader::ReadResult LegacyLaunchpadReader::read() const {
    try {
        if (!databaseDirectory_) {
            return Failure{LegacyUnavailableReason::notFound};
        }
        if (!fileManager_->typeOf(*databaseDirectory_ / "db")) {
            return Failure{LegacyUnavailableReason::notFound};
        }
        // Made exclusively and private; removed with the copy, links not followed, when this
        // scope ends, whichever way it ends.
        const base::TemporaryDirectory privateCopy(temporaryRoot_, temporaryPrefix);
        for (const std::string_view name : databaseFiles) {
            if (!copyIfPresent(*fileManager_, *databaseDirectory_ / name,
                               privateCopy.path() / name)) {
                return Failure{LegacyUnavailableReason::unreadable};
            }
        }
        return LegacyDatabase::read(privateCopy.path() / "db");
    } catch (const std::exception&) {
        // The database folder could not be examined, or the private folder not made.
        return Failure{LegacyUnavailableReason::unreadable};
    }
}

base::Task<LegacyLayoutProbe> LegacyLaunchpadReader::probe(core::CatalogSnapshot catalog) const {
    // The reader is copied into the read, so it may go away while the read runs.
    ReadResult result = co_await readOn(*this);
    if (const Failure* failure = std::get_if<Failure>(&result)) {
        co_return LegacyLayoutProbe::unavailable(failure->reason);
    }
    co_return LegacyMatching::probe(std::get<LegacyLayout>(result), catalog);
}

base::Task<LegacyLaunchpadReader::ReadResult>
LegacyLaunchpadReader::readOn(LegacyLaunchpadReader reader) {
    co_await base::resumeOn(*reader.readExecutor_);
    co_return reader.read();
}

} // namespace velmora::legacy
