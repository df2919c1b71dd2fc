#pragma once

#include "base/FileSystem.h"
#include "base/WallTime.h"
#include "catalog/BundleSignature.h"
#include "core/model/AppRecord.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

namespace velmora::catalog {

// What the last scan made of each bundle, so that a bundle is read again only when its folder
// or something its reading depended on changed. Used by one catalog service on its executor.
class BundleCache {
public:
    // Examines bundles through `fileSystem`, which outlives the cache.
    explicit BundleCache(const base::FileSystem& fileSystem);

    BundleCache(const BundleCache&) = delete;
    BundleCache& operator=(const BundleCache&) = delete;

    // Starts a scan at `now` (wall time, which file-system times are kept in).
    void beginScan(base::WallTime now);

    // The description kept for `bundle`, whose folder has `status`, while that status and
    // every status its reading depended on still hold; nothing otherwise. Only examines, so
    // several threads may ask at once while nothing changes the cache.
    const core::AppRecord* find(const std::filesystem::path& bundle,
                                const base::FileStatus& status) const;

    // Keeps the description that find() gave for `bundle` through this scan.
    void retain(const std::filesystem::path& bundle);

    // Keeps `description` (the record's fields that the bundle gives itself), read with `signature`
    // from `bundle` whose folder had `status`, when the signature is known and everything in it had
    // settled before the scan began.
    void keep(const std::filesystem::path& bundle, const base::FileStatus& status,
              std::optional<BundleSignature> signature, core::AppRecord description);

    // Forgets the bundles that the scan did not describe.
    void endScan();

    // File-system times are coarse (a clock tick on ext4, two seconds on FAT), so a change just
    // after a reading can leave every status as it was. A description is kept only when all it
    // depends on was last changed this long before the scan began.
    static constexpr std::chrono::seconds kSettleTime{2};

private:
    struct Entry {
        base::FileStatus status; // of the bundle folder
        BundleSignature signature;
        core::AppRecord description;
        std::uint64_t scan = 0; // the last scan that described it
    };

    const base::FileSystem& fileSystem_;                  // owned by the composition root
    std::unordered_map<std::string, Entry> entries_ = {}; // by the bundle's path
    std::uint64_t scan_ = 0;
    base::WallTime settledBefore_ = {};
};

} // namespace velmora::catalog
