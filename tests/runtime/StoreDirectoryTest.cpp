/*
 * Checks how a store folder gets its name and place, and when an older store is brought along. The
 * naming and data-home checks are plain calls with fixed strings. The resolve checks work on real
 * files in a temporary directory that already holds a legacy folder with a layout file, so a
 * migration has something to carry over.
 */
#include "runtime/StoreDirectory.h"

#include "base/LiveFileSystem.h"
#include "base/TemporaryDirectory.h"
#include "storage/FileUserDefaults.h"

#include <gtest/gtest.h>

#include <fstream>

namespace velmora::runtime {
namespace {

namespace fs = std::filesystem;
using storage::StoreMigration;

BundleInfo bundleNaming(std::optional<std::string> name) {
    BundleInfo info;
    info.bundleIdentifier = "com.quillhaven.velmora";
    info.storeDirectoryName = std::move(name);
    return info;
}

TEST(StoreDirectoryTest, TheNameIsTheTrimmedCustomNameUnlessItIsUnusable) {
    const std::string fallback(StoreDirectory::defaultName);
    // The length 6 keeps the null byte inside "st\0ore"; built from the bare literal, the string
    // would end at "st", a usable name. " .hidden" is judged after trimming, so it falls back just
    // as ".hidden" does.
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::nullopt, fallback},
        {" \tMy Store  ", "My Store"},
        {"Caf\u00E9 Store", "Caf\u00E9 Store"},
        {"a/b", fallback},
        {".hidden", fallback},
        {" .hidden", fallback},
        {" \t ", fallback},
        {"", fallback},
        // Line ends are not trimmed, and no control character makes a folder name.
        {"store\n", fallback},
        {"st\rore", fallback},
        {std::string("st\0ore", 6), fallback},
        {"store\x7F", fallback},
        {"store\u0085", fallback},
    };
    for (const auto& [configured, expected] : cases) {
        EXPECT_EQ(StoreDirectory::storeDirectoryName(bundleNaming(configured)), expected)
            << configured.value_or("(absent)");
    }
}

// An absolute data home wins. A relative or absent one is ignored in favour of the home folder,
// and with no home either the path starts at the root.
TEST(StoreDirectoryTest, ApplicationSupportIsTheDataHomeOfTheUser) {
    EXPECT_EQ(StoreDirectory::applicationSupportDirectory("/data", "/home/ada"), "/data");
    EXPECT_EQ(StoreDirectory::applicationSupportDirectory("relative", "/home/ada"),
              "/home/ada/.local/share");
    EXPECT_EQ(StoreDirectory::applicationSupportDirectory(std::nullopt, "/home/ada"),
              "/home/ada/.local/share");
    EXPECT_EQ(StoreDirectory::applicationSupportDirectory("", std::nullopt), "/.local/share");
}

class ResolveProductStoreTest : public ::testing::Test {
protected:
    // The members are ready before this body runs, so legacy() can use folder. The unnamed stream
    // closes at the end of its statement, which writes the file out before a test reads it.
    ResolveProductStoreTest() {
        fs::create_directories(legacy());
        std::ofstream(legacy() / "layout.json") << R"({"schemaVersion": 2})";
    }

    fs::path support() const { return folder.path() / "support"; }
    fs::path legacy() const { return support() / StoreMigration::legacyName; }

    // defaults is built from folder and files, so both must stay declared before it.
    base::TemporaryDirectory folder;
    base::LiveFileSystem files;
    storage::FileUserDefaults defaults{files, folder.path() / "defaults", "com.quillhaven.velmora"};
};

TEST_F(ResolveProductStoreTest, ACustomNameSelectsItsFolderAndMovesNothing) {
    const auto resolution = StoreDirectory::resolveProductStore(bundleNaming("  Velmora Dev "),
                                                                support(), files, &defaults);
    EXPECT_EQ(resolution.directory, support() / "Velmora Dev");
    EXPECT_FALSE(resolution.migration.has_value());
    EXPECT_FALSE(fs::exists(support() / "Velmora Dev"));
    EXPECT_FALSE(fs::exists(support() / StoreDirectory::defaultName));
}

TEST_F(ResolveProductStoreTest, TheDefaultNameMigratesAnOlderStore) {
    for (const std::optional<std::string>& name :
         {std::optional<std::string>(), std::optional<std::string>(" com.quillhaven.velmora\t"),
          std::optional<std::string>("bad/name")}) {
        // Clears what the last pass migrated, so each name starts without a default store. The
        // legacy folder is written once, by the fixture, so the later passes also need a migration
        // that leaves its source in place.
        fs::remove_all(support() / StoreDirectory::defaultName);
        const auto resolution =
            StoreDirectory::resolveProductStore(bundleNaming(name), support(), files, &defaults);
        EXPECT_EQ(resolution.directory, support() / StoreDirectory::defaultName);
        ASSERT_TRUE(resolution.migration.has_value());
        EXPECT_EQ(resolution.migration->outcome, StoreMigration::Outcome::migrated());
        EXPECT_TRUE(fs::exists(resolution.directory / "layout.json"));
        EXPECT_TRUE(fs::exists(resolution.directory / StoreMigration::markerFileName));
    }
}

} // namespace
} // namespace velmora::runtime
