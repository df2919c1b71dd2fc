/*
 * Checks how StoredBytes tells a missing file from other errors, how it creates a file only where
 * none exists, and what SchemaVersionHeader accepts as a version. The file tests run on the
 * fixture's fault-injecting file system, where a fault is armed before the call under test;
 * afterwards they look at the result or the thrown LauncherError and at what is left on disk. The
 * two table tests need no fixture and name the failing row in their messages.
 */
#include "storage/SchemaVersionHeader.h"
#include "storage/StoredBytes.h"

#include "StoreFixture.h"

#include <sys/stat.h>

#include <memory>
#include <optional>

namespace velmora::storage {
namespace {

using base::FaultInjectingFileSystem;
using base::SystemError;
using Operation = FaultInjectingFileSystem::Operation;

SystemError cocoa(std::int64_t code, std::shared_ptr<const SystemError> underlying = nullptr) {
    return SystemError(std::string(base::kCocoaErrorDomain), code, "cocoa", std::move(underlying));
}

TEST(StoredBytesIsMissing, RecognisesNoSuchFileThroughTheUnderlyingChain) {
    // The chain is built from the inside out: `wrapped` is cocoa 512 over ENOENT, so cocoa(513,
    // wrapped) holds ENOENT two levels down. Code 512 does not count as missing by itself, as the
    // row with EACCES beneath it shows.
    const auto posixMissing = std::make_shared<const SystemError>(SystemError::fromErrno(ENOENT));
    const auto wrapped = std::make_shared<const SystemError>(cocoa(512, posixMissing));
    // A code counts only within its domain: cocoa 260 means missing but posix 260 does not, and
    // cocoa 2 is not taken for ENOENT.
    const struct {
        const char* name;
        SystemError error;
        bool missing;
    } cases[] = {
        {"posix ENOENT", SystemError::fromErrno(ENOENT), true},
        {"cocoa file read no such file", cocoa(260), true},
        {"cocoa no such file", cocoa(4), true},
        {"posix EACCES", SystemError::fromErrno(EACCES), false},
        {"posix EISDIR", SystemError::fromErrno(EISDIR), false},
        {"cocoa permission", cocoa(257), false},
        {"cocoa code 2 is not posix 2", cocoa(2), false},
        {"posix code 260 is not cocoa 260", SystemError::fromErrno(260), false},
        {"posix ENOENT beneath cocoa", cocoa(512, posixMissing), true},
        {"two levels deep", cocoa(513, wrapped), true},
        {"permission beneath cocoa",
         cocoa(512, std::make_shared<const SystemError>(SystemError::fromErrno(EACCES))), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StoredBytes::isMissing(c.error), c.missing) << c.name;
    }
}

class StoredBytesCreateExclusively : public StoreFixture {};

TEST_F(StoredBytesCreateExclusively, WritesANewOwnerOnlyFile) {
    EXPECT_TRUE(StoredBytes::createExclusively("{\"a\": 1}", path("x.json"), files, "w", "c"));
    EXPECT_EQ(read("x.json"), "{\"a\": 1}");
    struct stat info {};
    ASSERT_EQ(::stat(path("x.json").c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries, so only the permissions are
    // compared.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Empty data is still a success and leaves a file of length zero, so existence is checked
    // apart from the content.
    EXPECT_TRUE(StoredBytes::createExclusively("", path("empty.json"), files, "w", "c"));
    EXPECT_TRUE(exists("empty.json"));
    EXPECT_EQ(read("empty.json"), "");
}

TEST_F(StoredBytesCreateExclusively, LeavesATakenNameAlone) {
    write("x.json", "original");
    // A taken name is an expected outcome told by false; other failures to open throw, as the next
    // test shows.
    EXPECT_FALSE(StoredBytes::createExclusively("replacement", path("x.json"), files, "w", "c"));
    EXPECT_EQ(read("x.json"), "original");
}

TEST_F(StoredBytesCreateExclusively, ReportsAFailedOpenWithItsErrno) {
    files.injectFailure(Operation::createExclusive, path("x.json"), posix(EACCES));
    const auto error = [&] {
        try {
            StoredBytes::createExclusively("data", path("x.json"), files, "corrupt layout", "c");
        } catch (const core::LauncherError& error) {
            return error;
        }
        return core::LauncherError::storageFailure("<none>");
    }();
    EXPECT_EQ(error,
              core::LauncherError::storageFailure("could not preserve corrupt layout (errno " +
                                                  std::to_string(EACCES) + ")"));
    EXPECT_FALSE(exists("x.json"));
}

TEST_F(StoredBytesCreateExclusively, RemovesAPartialFile) {
    // A write that stops making progress, one that fails outright, and data that never became
    // durable all leave no half copy behind.
    const auto expectPartialRemoved = [&](const char* name) {
        try {
            StoredBytes::createExclusively("0123456789", path("x.json"), files, "w", "the copy");
            // This failure is not fatal, so the file check and the reset below still run before
            // the next scenario arms its fault on the same path.
            ADD_FAILURE() << name << ": no failure";
        } catch (const core::LauncherError& error) {
            EXPECT_EQ(error, core::LauncherError::storageFailure("could not write the copy"))
                << name;
        }
        EXPECT_FALSE(exists("x.json")) << name;
        files.reset();
    };
    // The limit of 4 is below the ten bytes of data, so the write cannot be completed.
    files.limitWrites(4);
    expectPartialRemoved("short write");
    files.injectFailure(Operation::write, path("x.json"), posix(ENOSPC));
    expectPartialRemoved("write error");
    files.injectFailure(Operation::close, path("x.json"), posix(EIO));
    expectPartialRemoved("close error");
}

TEST(SchemaVersionHeader, ReadsOnlyAnIntegerSchemaVersion) {
    // The last number, 2^64 - 1, does not fit a signed 64-bit version and gives no header rather
    // than a wrapped value such as -1.
    const struct {
        const char* bytes;
        std::optional<std::int64_t> version;
    } cases[] = {
        {R"({"schemaVersion": 3, "pages": "anything"})", 3},
        {R"({"schemaVersion": -1})", -1},
        {R"({"schemaVersion": 2.0})", std::nullopt},
        {R"({"schemaVersion": "3"})", std::nullopt},
        {R"({"schemaVersion": true})", std::nullopt},
        {R"({"schemaVersion": 18446744073709551615})", std::nullopt},
        {R"({"version": 3})", std::nullopt},
        {R"([3])", std::nullopt},
        {"schemaVersion: 3", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto header = SchemaVersionHeader::decode(base::Bytes(c.bytes));
        // Fatal on purpose: `*c.version` below may be read only when both sides agree that there
        // is a version.
        ASSERT_EQ(header.has_value(), c.version.has_value()) << c.bytes;
        if (header) {
            EXPECT_EQ(header->schemaVersion, *c.version) << c.bytes;
        }
    }
}

} // namespace
} // namespace velmora::storage
