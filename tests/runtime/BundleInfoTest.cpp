/*
 * Checks the identity the running program reads about itself: a fixed bundle identifier, a version
 * that is not empty, and optional entries that come back as absent and not as empty strings.
 */
#include "runtime/BundleInfo.h"

#include <gtest/gtest.h>

namespace velmora::runtime {
namespace {

TEST(BundleInfoTest, TheBuildWritesItsIdentityAndLeavesEmptyEntriesOut) {
    const BundleInfo info = BundleInfo::mainBundle();
    EXPECT_EQ(info.bundleIdentifier, "com.quillhaven.velmora");
    EXPECT_TRUE(info.shortVersion.has_value());
    EXPECT_FALSE(info.shortVersion.value_or("").empty());
    EXPECT_EQ(info.storeDirectoryName, std::nullopt); // the default store name applies
    EXPECT_EQ(info.uiTestFixtureRoot, std::nullopt);
}

} // namespace
} // namespace velmora::runtime
