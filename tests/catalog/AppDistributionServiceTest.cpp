/*
 * Checks how an app bundle is classed as coming from the Mac App Store, from elsewhere, or as
 * unknown. The cases build small bundles on disk and vary the receipt file, the identifier and the
 * bundle path. One case goes through the asynchronous call and the executor, and the others call
 * evaluate directly.
 */
#include "catalog/AppDistributionService.h"

#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/TemporaryDirectory.h"
#include "catalog/BundleFixture.h"

#include <gtest/gtest.h>

namespace velmora::catalog {
namespace {

namespace fs = std::filesystem;

class AppDistributionServiceTest : public ::testing::Test {
protected:
    fs::path bundle(const std::string& name, bool receipt) {
        const auto path = testing::makeBundle(folder.path(), name, {});
        if (receipt) {
            // The content does not matter to these tests; what counts is a regular file at this
            // path.
            testing::writeFile(path / "Contents/_MASReceipt/receipt", "r");
        }
        return path;
    }

    base::TemporaryDirectory folder;
    base::LiveFileSystem files;
    base::ManualExecutor executor;
    AppDistributionService service{executor, files};
};

TEST_F(AppDistributionServiceTest, ABundleWithAReceiptIsFromTheStore) {
    const auto store = bundle("Store.app", true);
    const auto other = bundle("Other.app", false);
    EXPECT_EQ(base::runToCompletion(executor, service.distribution(store, "com.store")),
              AppDistribution::macAppStore);
    EXPECT_EQ(service.evaluate(other, "com.other"), AppDistribution::other);

    const auto folderReceipt = bundle("Folder.app", false);
    // Something exists at the receipt path here, but it is a folder and so does not count.
    fs::create_directories(folderReceipt / "Contents/_MASReceipt/receipt");
    EXPECT_EQ(service.evaluate(folderReceipt, "com.folder"), AppDistribution::other);

    testing::writeFile(folder.path() / "outside", "r");
    const auto linked = bundle("Linked.app", false);
    fs::create_directories(linked / "Contents/_MASReceipt");
    // The link leads to a real regular file outside the bundle. The expected result shows that the
    // link is not accepted in place of a receipt.
    fs::create_symlink(folder.path() / "outside", linked / "Contents/_MASReceipt/receipt");
    EXPECT_EQ(service.evaluate(linked, "com.linked"), AppDistribution::other);
}

TEST_F(AppDistributionServiceTest, UnsafeIdentifiersAndMissingBundlesAreUnknown) {
    // This bundle has a receipt, so an unknown result in the loop can only come from the
    // identifier.
    const auto store = bundle("Store.app", true);
    const std::vector<std::optional<std::string>> unsafe{std::nullopt,          "",
                                                         std::string(256, 'a'), "com.with space",
                                                         "com.\"quoted\"",      "com.back\\slash",
                                                         "com.(paren)",         "com.semi;colon",
                                                         "com.bad\xFF"};
    for (const auto& id : unsafe) {
        EXPECT_EQ(service.evaluate(store, id), AppDistribution::unknown) << id.value_or("<none>");
    }
    // 255 characters is the longest length accepted, one less than the refused string above.
    EXPECT_EQ(service.evaluate(store, std::string(255, 'a')), AppDistribution::macAppStore);
    EXPECT_EQ(service.evaluate(store, "jp.co.ゲーム-1"), AppDistribution::macAppStore);
    // Letters outside ASCII are allowed, both as a base letter with a combining accent and as a
    // single precomposed letter.
    EXPECT_EQ(service.evaluate(store, "com.e\xCC\x81t\xC3\xA9"), AppDistribution::macAppStore);

    testing::writeFile(folder.path() / "file.app", "not a folder");
    EXPECT_EQ(service.evaluate(folder.path() / "file.app", "com.file"), AppDistribution::unknown);
    EXPECT_EQ(service.evaluate(folder.path() / "missing.app", "com.missing"),
              AppDistribution::unknown);
}

} // namespace
} // namespace velmora::catalog
