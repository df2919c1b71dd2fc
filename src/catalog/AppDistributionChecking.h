#pragma once

#include "base/Task.h"
#include "catalog/AppDistribution.h"

#include <filesystem>
#include <optional>
#include <string>

namespace velmora::catalog {

// Tells whether an application bundle came from the store.
class AppDistributionChecking {
public:
    virtual ~AppDistributionChecking() = default;

    // How the bundle at `bundleURL`, expected to carry `expectedBundleID`, was distributed.
    virtual base::Task<AppDistribution>
    distribution(std::filesystem::path bundleURL, std::optional<std::string> expectedBundleID) = 0;
};

} // namespace velmora::catalog
