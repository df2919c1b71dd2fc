/*
 * Exercises user defaults kept as one JSON file per domain, on a real temporary folder. Values are
 * set through FileUserDefaults, then the file is read back directly, so both the answers and the
 * stored bytes are checked. The store's file access passes through a fault-injecting layer over
 * the live file system, which lets a test make a chosen read fail. The central rule is that
 * content the store cannot read or use is reported as absent to readers but stops every write.
 */
#include "base/FaultInjectingFileSystem.h"
#include "base/LiveFileSystem.h"
#include "base/SystemError.h"
#include "base/TemporaryDirectory.h"
#include "core/model/LauncherError.h"
#include "storage/FileUserDefaults.h"

#include "FixtureFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace velmora::storage {
namespace {

namespace fs = std::filesystem;

class FileUserDefaultsTest : public ::testing::Test {
protected:
    fs::path fileOf(const std::string& domain) const { return folder.path() / (domain + ".json"); }
    // Reads in binary, so a comparison with the written bytes is exact.
    std::string read(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void write(const fs::path& path, const std::string& bytes) const {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    base::TemporaryDirectory folder;
    base::LiveFileSystem live;
    base::FaultInjectingFileSystem files{live};
    // Points at a subfolder that does not exist yet, so tests can see whether an operation created
    // it.
    FileUserDefaults defaults{files, folder.path() / "defaults", "org.example.app"};
};

TEST_F(FileUserDefaultsTest, KeepsTypedValuesInOnePrivateFilePerDomain) {
    EXPECT_FALSE(defaults.value("flag").has_value());
    EXPECT_FALSE(defaults.persistentDomain("org.example.app").has_value());

    defaults.set("flag", true);
    defaults.set("count", 3);
    defaults.set("flag", false);

    EXPECT_EQ(defaults.value("flag"), base::Json(false));
    EXPECT_TRUE(defaults.value("count")->is_number_integer());
    const fs::path path = folder.path() / "defaults" / "org.example.app.json";
    EXPECT_EQ(base::parseJson(read(path)), (base::Json{{"count", 3}, {"flag", false}}));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // Only the owner may read or write the file; the mask leaves just the permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Another instance over the same folder reads the same domain.
    FileUserDefaults other{files, folder.path() / "defaults", "org.example.other"};
    EXPECT_EQ(other.persistentDomain("org.example.app"),
              (base::Json{{"count", 3}, {"flag", false}}));
    // persistentDomain() can read any domain by name, but value() looks only in the instance's
    // own, which is empty here.
    EXPECT_FALSE(other.value("count").has_value());
}

TEST_F(FileUserDefaultsTest, RemovesOneKeyAndKeepsTheOthers) {
    defaults.remove("flag"); // nothing stored yet: nothing to write
    EXPECT_FALSE(fs::exists(folder.path() / "defaults"));

    defaults.set("flag", true);
    defaults.set("count", 3);
    defaults.remove("flag");

    EXPECT_FALSE(defaults.value("flag").has_value());
    EXPECT_EQ(base::parseJson(read(folder.path() / "defaults" / "org.example.app.json")),
              (base::Json{{"count", 3}}));
}

TEST_F(FileUserDefaultsTest, NeverOverwritesAFileItCannotUse) {
    const fs::path path = folder.path() / "defaults" / "org.example.app.json";
    fs::create_directories(path.parent_path());
    // The first text is valid JSON but an array, not an object of keys and values.
    for (const std::string& unusable :
         {std::string("[1, 2]"), fixtures::bytesOf("layout-number-overflow.json")}) {
        SCOPED_TRACE(unusable);
        write(path, unusable);
        EXPECT_FALSE(defaults.persistentDomain("org.example.app").has_value());
        EXPECT_FALSE(defaults.value("revision").has_value());
        // Had the store taken the unusable file for an empty one, this write would have replaced
        // its contents. Both set() and remove() must throw and leave the bytes as they were.
        EXPECT_THROW(defaults.set("flag", true), core::LauncherError);
        EXPECT_THROW(defaults.remove("flag"), core::LauncherError);
        EXPECT_EQ(read(path), unusable);
    }

    fs::remove(path);
    // A failed read is not the same as a missing file. With no file there set() would normally
    // create one, but after EACCES it cannot know what is stored, so it throws and writes nothing.
    files.injectFailure(base::FaultInjectingFileSystem::Operation::readAll, path,
                        base::SystemError::fromErrno(EACCES));
    EXPECT_THROW(defaults.set("flag", true), core::LauncherError);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(FileUserDefaultsTest, DomainsArePlainFileNames) {
    // The domain becomes part of a file name, so an empty name, a leading dot or a slash is
    // refused. Reading such a domain just gives nothing, while constructing a store for it throws.
    for (const std::string domain : {"", ".hidden", "..", "a/b"}) {
        SCOPED_TRACE(domain);
        EXPECT_FALSE(FileUserDefaults::isPlainDomainName(domain));
        EXPECT_FALSE(defaults.persistentDomain(domain).has_value());
        EXPECT_THROW(FileUserDefaults(files, folder.path(), domain), core::LauncherError);
    }
    // Dots inside the name are allowed; only a leading one is refused.
    EXPECT_TRUE(FileUserDefaults::isPlainDomainName("dev.moravin.palisor"));
}

} // namespace
} // namespace velmora::storage
