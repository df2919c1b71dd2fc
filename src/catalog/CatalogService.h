#pragma once

#include "base/Clock.h"
#include "base/Executor.h"
#include "base/FileSystem.h"
#include "base/Task.h"
#include "catalog/AppDistributionChecking.h"
#include "catalog/AppLeaf.h"
#include "catalog/BundleCache.h"
#include "catalog/BundleReader.h"
#include "core/model/CatalogSnapshot.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::catalog {

// Finds the application bundles below an ordered list of roots and publishes them as catalog
// snapshots. An actor: its operations run one at a time on its executor, and callers that ask
// while a scan runs share that scan.
class CatalogService {
public:
    // A service over `roots` (earlier roots win over later ones for one identifier); reads
    // nothing yet. `preferredLanguages` choose the localised names; `clock` tells how long ago
    // a bundle last changed (see BundleCache).
    CatalogService(base::Executor& executor, std::vector<std::filesystem::path> roots,
                   AppDistributionChecking& distributionChecker,
                   const base::FileSystem& fileManager, const base::WallClock& clock,
                   std::vector<std::string> preferredLanguages = {});

    CatalogService(const CatalogService&) = delete;
    CatalogService& operator=(const CatalogService&) = delete;

    // Scans the roots and returns the current snapshot: the previous one, generation and all,
    // when nothing changed. Joins a scan already running. Throws LauncherError
    // (catalogUnavailable) when a folder below a root cannot be listed; a folder or bundle
    // removed while the scan runs is simply absent.
    base::Task<core::CatalogSnapshot> refresh();

    // The roots of an ordinary run: /Applications, the user's Applications folder (when the
    // home folder is known and absolute) and /System/Applications.
    static std::vector<std::filesystem::path>
    productionRoots(const std::optional<std::filesystem::path>& homeDirectory);

private:
    class InFlight;

    base::Task<core::CatalogSnapshot> performRefresh();
    base::Task<std::vector<core::AppRecord>> scanRoot(std::size_t rootIndex);
    // The leaf's record; nothing when its bundle was removed since the walk found it.
    base::Task<std::optional<core::AppRecord>> makeRecord(AppLeaf leaf);
    // The record's fields that the leaf's bundle gives itself: kept from the last scan when
    // nothing they came from changed, else read; nothing when the bundle is gone.
    std::optional<core::AppRecord> describeBundle(const AppLeaf& leaf);
    std::vector<AppLeaf> collectLeaves(const std::filesystem::path& root,
                                       std::size_t rootIndex) const;

    base::Executor& executor_; // owned by the composition root
    std::vector<std::filesystem::path> roots_ = {};
    AppDistributionChecking& distributionChecker_; // owned by the composition root
    const base::FileSystem& fileManager_;          // owned by the composition root
    const base::WallClock& clock_;                 // owned by the composition root
    BundleReader bundleReader_;
    BundleCache bundleCache_; // what the last scan read
    std::optional<core::CatalogSnapshot> currentSnapshot_ = std::nullopt;
    std::shared_ptr<InFlight> inFlight_ = nullptr; // the scan now running, shared with its joiners
};

} // namespace velmora::catalog
