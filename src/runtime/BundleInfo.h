#pragma once

#include <optional>
#include <string>

namespace velmora::runtime {

// What the program's own bundle says about itself (the entries an Info.plist would hold). The
// build writes the program's values (mainBundle()); tests make their own. An absent entry is
// nothing, never an empty text.
struct BundleInfo {
    // The values this build was configured with (CMake's VELMORA_* cache entries).
    static BundleInfo mainBundle();

    friend bool operator==(const BundleInfo&, const BundleInfo&) = default;

    std::optional<std::string> bundleIdentifier = std::nullopt;   // CFBundleIdentifier
    std::optional<std::string> shortVersion = std::nullopt;       // CFBundleShortVersionString
    std::optional<std::string> bundleVersion = std::nullopt;      // CFBundleVersion
    std::optional<std::string> storeDirectoryName = std::nullopt; // PAStoreDirectoryName
    std::optional<std::string> updateFeedURL = std::nullopt;      // the update feed's address
    std::optional<std::string> updatePublicKey = std::nullopt;    // the feed's signing key
    std::optional<std::string> uiTestFixtureRoot = std::nullopt;  // PAUITestFixtureRoot
};

} // namespace velmora::runtime
