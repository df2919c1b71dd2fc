#pragma once

#include "base/Clock.h"
#include "base/Executor.h"
#include "base/FileSystem.h"
#include "base/Task.h"
#include "base/WorkerPool.h"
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
    // a bundle last changed (see BundleCache). Bundles are examined on the service's executor
    // and `readingThreads` more threads at once, so `fileManager` must serve several threads.
    CatalogService(base::Executor& executor, std::vector<std::filesystem::path> roots,
                   AppDistributionChecking& distributionChecker,
                   const base::FileSystem& fileManager, const base::WallClock& clock,
                   std::vector<std::string> preferredLanguages = {},
                   std::size_t readingThreads = base::WorkerPool::helpersForThisMachine());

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
    struct Description;

    base::Task<core::CatalogSnapshot> performRefresh();
    // Appends the bundles below the root to `leaves`.
    void collectRoot(std::size_t rootIndex, std::vector<AppLeaf>& leaves);
    void collectLeaves(const std::filesystem::path& root, std::size_t rootIndex,
                       std::vector<AppLeaf>& leaves);
    // Appends to `descriptions` the record of each leaf from `first` on, short of the store
    // check, from what its bundle says of itself: the bundles examined in parallel, and then
    // the cache brought up to date, in leaf order. Takes the paths out of those leaves.
    void describeBundles(std::vector<AppLeaf>& leaves, std::size_t first,
                         std::vector<Description>& descriptions);
    // The record's fields that the leaf's bundle gives itself: kept from the last scan when
    // nothing they came from changed, else read; nothing when the bundle is gone. Only reads
    // the cache, so it runs on several threads at once.
    Description describeBundle(const AppLeaf& leaf) const;
    // The leaf's record made from its bundle's description, short of the store check.
    static core::AppRecord makeRecord(AppLeaf leaf, core::AppRecord description);
    // Whether the game `record` came from the store; false when that cannot be told.
    base::Task<bool> isStoreGame(const core::AppRecord& record);
    // One record per id, in byte order of the ids: of the leaves with one id, the first root's,
    // and within it the earliest path.
    static std::vector<core::AppRecord> mergedByID(const std::vector<AppLeaf>& leaves,
                                                   std::vector<Description>& descriptions);
    // Equality of the two lists, and a copy of a snapshot, spread over the readers.
    bool sameRecords(const std::vector<core::AppRecord>& a, const std::vector<core::AppRecord>& b);
    core::CatalogSnapshot copyOf(const core::CatalogSnapshot& snapshot);

    base::Executor& executor_; // owned by the composition root
    std::vector<std::filesystem::path> roots_ = {};
    AppDistributionChecking& distributionChecker_; // owned by the composition root
    const base::FileSystem& fileManager_;          // owned by the composition root
    const base::WallClock& clock_;                 // owned by the composition root
    BundleReader bundleReader_;
    BundleCache bundleCache_;  // what the last scan read
    base::WorkerPool readers_; // the threads that examine bundles beside the executor's
    std::optional<core::CatalogSnapshot> currentSnapshot_ = std::nullopt;
    std::shared_ptr<InFlight> inFlight_ = nullptr; // the scan now running, shared with its joiners
};

} // namespace velmora::catalog
