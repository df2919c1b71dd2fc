/*
 * Builds the added and last-opened dates for a list of applications by combining a metadata query
 * on each bundle with the launcher's activity record. The activity snapshot is awaited first; the
 * work then moves to the given executor, where the bundles are queried one after another. The
 * default query reads a folder's birth time and leaves the last use empty.
 */
#include "catalog/SystemAppDateProvider.h"

#include <chrono>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

namespace velmora::catalog {

SystemAppDateProvider::SystemAppDateProvider(AppActivityStore& activity, base::Executor& executor,
                                             MetadataFunction metadata)
    : activity_(activity), executor_(executor), metadata_(std::move(metadata)) {}

base::Task<core::AppDatesByID> SystemAppDateProvider::dates(std::vector<core::AppRecord> records) {
    // Kept for the whole call, since the entry pointers taken below point into it; without a
    // snapshot only the system's dates are used.
    const std::optional<AppActivityDocument> document = co_await activity_.snapshot();
    std::vector<std::pair<std::string, std::filesystem::path>> bundles;
    bundles.reserve(records.size());
    for (auto& record : records) {
        bundles.emplace_back(std::move(record.id), std::move(record.url));
    }
    co_await base::resumeOn(executor_); // the metadata queries stay off the caller's thread

    core::AppDatesByID dates;
    for (const auto& [id, url] : bundles) {
        Metadata system;
        try {
            system = metadata_ ? metadata_(url) : Metadata{};
        } catch (...) {
            system = Metadata{}; // an unreadable bundle has no system dates
        }
        const AppActivityEntry* entry = nullptr;
        if (document) {
            const auto found = document->apps.find(id);
            entry = found == document->apps.end() ? nullptr : &found->second;
        }
        core::AppDates result;
        // The comparison below is strict: with installedAt 100, a first sighting at 100 gives no
        // date, while one at 160 gives 160.
        if (system.added) {
            result.added = system.added;
        } else if (entry && entry->firstSeenAt > document->installedAt) {
            // Applications present at the first recording share its date, which says nothing.
            result.added = entry->firstSeenAt;
        }
        const auto launched = entry ? entry->lastLaunchedFromLauncherAt : std::nullopt;
        if (system.lastUsed && launched) {
            result.lastOpened = *launched >= *system.lastUsed ? launched : system.lastUsed;
        } else {
            result.lastOpened = launched ? launched : system.lastUsed;
        }
        // When an identifier occurs twice, the later record wins.
        dates.insert_or_assign(id, result);
    }
    co_return dates;
}

SystemAppDateProvider::Metadata
SystemAppDateProvider::fileSystemMetadata(const std::filesystem::path& bundle) {
    struct statx status {};
    Metadata metadata;
    // statx can succeed on a file system that reports no birth time, so the returned mask is
    // checked as well; otherwise a zero time would pass for a date.
    if (::statx(AT_FDCWD, bundle.c_str(), AT_STATX_SYNC_AS_STAT, STATX_BTIME, &status) == 0 &&
        (status.stx_mask & STATX_BTIME) != 0) {
        metadata.added = base::WallTime(std::chrono::duration_cast<base::WallTime::duration>(
            std::chrono::seconds(status.stx_btime.tv_sec) +
            std::chrono::nanoseconds(status.stx_btime.tv_nsec)));
    }
    return metadata;
}

} // namespace velmora::catalog
