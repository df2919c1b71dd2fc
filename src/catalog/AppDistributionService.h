#pragma once

#include "base/Executor.h"
#include "base/FileSystem.h"
#include "catalog/AppDistributionChecking.h"
#include "catalog/BundleReader.h"

#include <string_view>

namespace velmora::catalog {

// The store check of this platform: a bundle that carries the store's receipt,
// Contents/_MASReceipt/receipt, counts as from the store. No signature is verified.
class AppDistributionService final : public AppDistributionChecking {
public:
    // Evaluates on `executor` (a background one), reading through `fileSystem`.
    AppDistributionService(base::Executor& executor, const base::FileSystem& fileSystem);

    AppDistributionService(const AppDistributionService&) = delete;
    AppDistributionService& operator=(const AppDistributionService&) = delete;

    // Evaluates the bundle on the service's executor; never throws.
    base::Task<AppDistribution> distribution(std::filesystem::path bundleURL,
                                             std::optional<std::string> expectedBundleID) override;

    // The answer for the bundle, on the calling thread: `unknown` for an unsafe or missing
    // identifier and for a bundle that cannot be examined.
    AppDistribution evaluate(const std::filesystem::path& appURL,
                             const std::optional<std::string>& expectedBundleID) const;

    // At most 255 characters, each a Unicode letter, mark or digit, "-" or ".".
    static bool isSafeBundleID(std::string_view bundleID);

private:
    base::Executor& executor_;           // owned by the composition root
    const base::FileSystem& fileSystem_; // owned by the composition root
    BundleReader bundle_;
};

} // namespace velmora::catalog
