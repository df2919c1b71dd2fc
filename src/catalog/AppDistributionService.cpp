/*
 * Classifies a bundle by whether a regular receipt file lies inside it. distribution() moves to
 * the executor and hands the work to evaluate(), which vets the expected identifier with
 * isSafeBundleID() before it looks at the disk. Doubt about the identifier or a failed examination
 * gives unknown, while a bundle that was examined and has no usable receipt gives other.
 */
#include "catalog/AppDistributionService.h"

#include "base/SystemError.h"
#include "base/Unicode.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace velmora::catalog {

AppDistributionService::AppDistributionService(base::Executor& executor,
                                               const base::FileSystem& fileSystem)
    : executor_(executor), fileSystem_(fileSystem), bundle_(fileSystem) {}

base::Task<AppDistribution>
AppDistributionService::distribution(std::filesystem::path bundleURL,
                                     std::optional<std::string> expectedBundleID) {
    co_await base::resumeOn(executor_);
    try {
        co_return evaluate(bundleURL, expectedBundleID);
    } catch (...) {
        // evaluate() handles only SystemError itself; anything else it throws ends here, so the
        // awaiting caller gets an answer instead of an exception.
        co_return AppDistribution::unknown;
    }
}

AppDistribution
AppDistributionService::evaluate(const std::filesystem::path& appURL,
                                 const std::optional<std::string>& expectedBundleID) const {
    // The identifier is checked before anything else sees it.
    if (!expectedBundleID || !isSafeBundleID(*expectedBundleID)) {
        return AppDistribution::unknown;
    }
    try {
        if (fileSystem_.typeOf(appURL) != base::FileType::directory) {
            return AppDistribution::unknown;
        }
        const auto receipt = bundle_.pathInside(appURL, "Contents/_MASReceipt/receipt");
        if (!receipt) {
            return AppDistribution::other; // a receipt that leads out of the bundle is no receipt
        }
        const auto type = fileSystem_.typeOf(*receipt);
        // Something else under the receipt's name, such as a folder, does not count.
        return type == base::FileType::regular ? AppDistribution::macAppStore
                                               : AppDistribution::other;
    } catch (const base::SystemError&) {
        return AppDistribution::unknown;
    }
}

bool AppDistributionService::isSafeBundleID(std::string_view bundleID) {
    // No text has more characters than bytes, so only a long one pays for the break iterator.
    if (bundleID.empty() ||
        (bundleID.size() > 255 && base::unicode::graphemeCount(bundleID) > 255)) {
        return false;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(bundleID.data());
    const auto length = static_cast<std::int32_t>(bundleID.size());
    // U8_NEXT works with 32-bit offsets, so a length that does not survive the conversion is
    // refused.
    if (static_cast<std::size_t>(length) != bundleID.size()) {
        return false;
    }
    for (std::int32_t offset = 0; offset < length;) {
        UChar32 scalar = 0;
        // Advances offset past the whole sequence, which is why the loop has no step of its own,
        // and yields a negative value for ill-formed bytes.
        U8_NEXT(bytes, offset, length, scalar);
        if (scalar < 0) {
            return false; // not UTF-8
        }
        if (scalar == '-' || scalar == '.') {
            continue;
        }
        // General categories admit letters of every script, not just ASCII; an underscore is
        // punctuation and fails.
        const auto mask = U_GET_GC_MASK(scalar);
        if ((mask & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) == 0) {
            return false;
        }
    }
    return true;
}

} // namespace velmora::catalog
