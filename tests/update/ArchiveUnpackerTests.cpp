/*
 * Unpacks small zip archives built in memory and checks the resulting tree, or that UpdateError is
 * thrown. Each archive goes into a temporary directory, and the escape cases use a subfolder of
 * it, so that a file written one level too high would still show up in the listing. The entry
 * modes carry Unix file types, which is how links, folders and devices are described.
 */
#include "update/UpdateTestKit.h"

#include "base/TemporaryDirectory.h"
#include "update/ArchiveUnpacker.h"
#include "update/UpdateError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace velmora::update {
namespace {

namespace fs = std::filesystem;
using testing::treeOf;
using testing::zipArchive;
using testing::ZipEntry;

// Contents/MacOS/ and Contents/Frameworks/ have no entries of their own, so the unpacker must
// create missing parents. A link's data is its target, and `current` points at another link, which
// is allowed while both stay inside.
TEST(ArchiveUnpackerTest, UnpacksFoldersFilesAndLinksThatStayInside) {
    const base::TemporaryDirectory folder;
    const fs::path into = folder.path() / "into";
    fs::create_directory(into);
    ArchiveUnpacker::unpack(zipArchive({
                                {"Contents/", "", 040755},
                                {"Contents/MacOS/velmora", "#!/bin/sh\n", 0104755},
                                {"Contents/Frameworks/libx.so.2", "lib", 0100644},
                                {"Contents/Frameworks/libx.so", "libx.so.2", 0120777},
                                {"Contents/Frameworks/current", "libx.so", 0120777},
                            }),
                            into);
    EXPECT_EQ(treeOf(into), "Contents/\n"
                            "Contents/Frameworks/\n"
                            "Contents/Frameworks/current -> libx.so\n"
                            "Contents/Frameworks/libx.so -> libx.so.2\n"
                            "Contents/Frameworks/libx.so.2 = lib\n"
                            "Contents/MacOS/\n"
                            "Contents/MacOS/velmora = #!/bin/sh\n\n");
    struct stat program {};
    ASSERT_EQ(::stat((into / "Contents/MacOS/velmora").c_str(), &program), 0);
    // The entry's mode 0104755 is a regular file with 04755. The mask 07777 keeps the special bits
    // in view, which 0777 would hide.
    EXPECT_EQ(program.st_mode & 07777, 0755u); // the set-user-id bit is dropped
}

TEST(ArchiveUnpackerTest, RefusesEntriesThatCouldReachOutside) {
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
    };
    // Contents/../../escaped climbs one level above `into` although it starts inside. The lib and
    // a/ cases hold names that are harmless alone and are refused for what an earlier entry put in
    // their place.
    const Case cases[] = {
        {"a parent step", {{"../escaped", "x"}}},
        {"a parent step inside", {{"Contents/../../escaped", "x"}}},
        {"an absolute name", {{"/tmp/escaped", "x"}}},
        {"a link out by its parent", {{"out", "../..", 0120777}}},
        {"a link to an absolute path", {{"out", "/etc", 0120777}}},
        {"a link to itself as a folder", {{"here", ".", 0120777}}},
        {"a write through a link", {{"lib", "Contents", 0120777}, {"lib/x", "x"}}},
        {"a folder where a file is", {{"a", "1"}, {"a/", "", 040755}, {"a/b", "2"}}},
        {"a device", {{"dev", "", 060644}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const base::TemporaryDirectory folder;
        const fs::path into = folder.path() / "into";
        fs::create_directory(into);
        // Built outside the assertion, so that only an error from unpack can satisfy it.
        const std::string archive = zipArchive(c.entries);
        EXPECT_THROW(ArchiveUnpacker::unpack(archive, into), UpdateError);
        EXPECT_EQ(treeOf(folder.path()).find("escaped"), std::string::npos);
    }
}

TEST(ArchiveUnpackerTest, RefusesDamagedArchives) {
    const base::TemporaryDirectory folder;
    std::string noise;
    // Repeatable noise that hardly compresses, so the entry's data stays close to 1000 bytes. The
    // unsigned product wraps, which is well defined.
    for (unsigned value = 1; noise.size() < 1000; value = value * 1103515245 + 12345) {
        noise += static_cast<char>(value >> 16);
    }
    std::string archive = zipArchive({{"a", noise}});
    EXPECT_THROW(ArchiveUnpacker::unpack("not a zip", folder.path()), UpdateError);
    // A zip local header has 30 fixed bytes, then the one-byte name "a", so the index 531 is 500
    // bytes into the data. One flipped bit leaves the sizes and the structure as they were.
    archive[30 + 1 + 500] ^= 1; // in the middle of the entry's data
    EXPECT_THROW(ArchiveUnpacker::unpack(archive, folder.path()), UpdateError);
}

} // namespace
} // namespace velmora::update
