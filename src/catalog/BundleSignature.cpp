/*
 * Keeps the statuses a reading rested on and checks them later, by comparing with the file system
 * or with a point in time.
 */
#include "catalog/BundleSignature.h"

#include "base/SystemError.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace velmora::catalog {

void BundleSignature::add(std::filesystem::path path, std::optional<base::FileStatus> status) {
    dependencies_.push_back(Dependency{std::move(path), std::move(status)});
}

bool BundleSignature::isCurrent(const base::FileSystem& fileSystem) const {
    try {
        // A path recorded as missing must still be missing. With nothing recorded the answer is
        // true.
        return std::all_of(dependencies_.begin(), dependencies_.end(), [&](const auto& dependency) {
            return fileSystem.status(dependency.path) == dependency.status;
        });
    } catch (const base::SystemError&) {
        return false;
    }
}

bool BundleSignature::settledBefore(base::WallTime time) const {
    return std::all_of(dependencies_.begin(), dependencies_.end(), [&](const auto& dependency) {
        // A missing path has no times to compare, so it does not stand in the way.
        return !dependency.status || settledBefore(*dependency.status, time);
    });
}

bool BundleSignature::settledBefore(const base::FileStatus& status, base::WallTime time) {
    const auto limit =
        std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
    // Strict on both times: a change exactly at `time` does not count as settled.
    return status.modifiedNanoseconds < limit && status.changedNanoseconds < limit;
}

} // namespace velmora::catalog
