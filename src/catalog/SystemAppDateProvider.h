#pragma once

#include "base/Executor.h"
#include "base/WallTime.h"
#include "catalog/AppActivityStore.h"
#include "catalog/AppDateProviding.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace velmora::catalog {

// The dates of this machine: what the file system knows about each bundle, merged with the
// launcher's own activity record.
class SystemAppDateProvider final : public AppDateProviding {
public:
    // What the system knows about one bundle.
    struct Metadata {
        std::optional<base::WallTime> added = std::nullopt;
        std::optional<base::WallTime> lastUsed = std::nullopt;
    };
    // Called on the provider's executor, never on the caller's.
    using MetadataFunction = std::function<Metadata(const std::filesystem::path& bundle)>;

    // Reads `activity` and asks `metadata` about each bundle on `executor` (a background one).
    SystemAppDateProvider(AppActivityStore& activity, base::Executor& executor,
                          MetadataFunction metadata = fileSystemMetadata);

    SystemAppDateProvider(const SystemAppDateProvider&) = delete;
    SystemAppDateProvider& operator=(const SystemAppDateProvider&) = delete;

    // Added: the system's date, else the first sighting when it came after the launcher was
    // set up. Last opened: the later of the system's date and the launcher's own launch.
    base::Task<core::AppDatesByID> dates(std::vector<core::AppRecord> records) override;

    // The bundle folder's birth time (statx) as its added date; the last use is unknown here.
    static Metadata fileSystemMetadata(const std::filesystem::path& bundle);

private:
    AppActivityStore& activity_; // owned by the composition root
    base::Executor& executor_;   // owned by the composition root
    MetadataFunction metadata_ = nullptr;
};

} // namespace velmora::catalog
