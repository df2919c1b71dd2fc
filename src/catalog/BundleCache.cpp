/*
 * Carries bundle descriptions from one scan to the next. beginScan() raises the scan number,
 * retain() and keep() stamp entries with it, and endScan() erases those with an older stamp, so a
 * description used from find() is lost unless retain() follows.
 */
#include "catalog/BundleCache.h"

#include <utility>

namespace velmora::catalog {

BundleCache::BundleCache(const base::FileSystem& fileSystem) : fileSystem_(fileSystem) {}

void BundleCache::beginScan(base::WallTime now) {
    ++scan_;
    // For a scan that begins at 100 s the limit is 98 s.
    settledBefore_ = now - kSettleTime;
}

const core::AppRecord* BundleCache::find(const std::filesystem::path& bundle,
                                         const base::FileStatus& status) const {
    const auto found = entries_.find(bundle.native());
    // The folder status is compared first, so the signature is examined only when it matches.
    if (found == entries_.end() || found->second.status != status ||
        !found->second.signature.isCurrent(fileSystem_)) {
        return nullptr;
    }
    return &found->second.description;
}

void BundleCache::retain(const std::filesystem::path& bundle) {
    if (const auto found = entries_.find(bundle.native()); found != entries_.end()) {
        found->second.scan = scan_;
    }
}

void BundleCache::keep(const std::filesystem::path& bundle, const base::FileStatus& status,
                       std::optional<BundleSignature> signature, core::AppRecord description) {
    if (signature && BundleSignature::settledBefore(status, settledBefore_) &&
        signature->settledBefore(settledBefore_)) {
        entries_.insert_or_assign(
            bundle.native(), Entry{status, std::move(*signature), std::move(description), scan_});
    } else {
        // Also removes an earlier description, which this newer reading has replaced.
        entries_.erase(bundle.native());
    }
}

void BundleCache::endScan() {
    std::erase_if(entries_, [&](const auto& entry) { return entry.second.scan != scan_; });
}

} // namespace velmora::catalog
