#pragma once

namespace velmora::catalog {

// How an application reached this machine, as far as the distribution check can tell.
enum class AppDistribution {
    macAppStore,
    other,
    unknown,
};

} // namespace velmora::catalog
