/*
 * Tests the store that records in app-activity.json when each app was first seen and last launched
 * from the launcher. Calls go through a manual executor that the helpers run to completion, so
 * each step is finished before the next assertion. The store writes through a fault-injecting file
 * system, while the tests prepare and inspect files through the live one beneath it. The cases
 * cover the normal document, then files that cannot be used, and finally writes that fail or are
 * only partly confirmed.
 */
#include "catalog/AppActivityStore.h"

#include "base/FaultInjectingFileSystem.h"
#include "base/Json.h"
#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/TemporaryDirectory.h"
#include "core/model/LauncherError.h"

#include "FixtureFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>

namespace velmora::catalog {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using Operation = base::FaultInjectingFileSystem::Operation;

const base::WallTime kMonday = sys_days{2026y / 3 / 16} + 9h;

// Builds a store on a temporary folder and wraps its asynchronous calls as plain ones. The members
// depend on one another in declaration order: files wraps live, and store is built from the
// executor, the folder and files, so store must stay last to be constructed after them and
// destroyed before them.
class AppActivityStoreTest : public ::testing::Test {
protected:
    fs::path directory() const { return folder.path() / "store"; }
    fs::path file() const { return directory() / "app-activity.json"; }

    void recordFirstSeen(std::vector<std::string> ids, base::WallTime at) {
        // Runs the executor until the call is done. A failure inside the store comes out here as
        // an exception, which is what failureOf relies on.
        base::runToCompletion(executor, store.recordFirstSeen(std::move(ids), at));
    }
    void recordLaunch(std::string id, base::WallTime at) {
        base::runToCompletion(executor, store.recordLaunchFromLauncher(std::move(id), at));
    }
    std::optional<AppActivityDocument> snapshot() {
        return base::runToCompletion(executor, store.snapshot());
    }
    // Reads through live, so an injected failure cannot disturb the test's own look at the file.
    base::Json onDisk() const { return base::parseJson(live.readAll(file())); }
    void writeOnDisk(const std::string& bytes) {
        // The store folder is a subfolder of the temporary one and does not exist at the start of
        // a test.
        live.createDirectories(directory());
        live.replaceAtomically(file(), bytes);
    }
    std::vector<fs::path> preservedCopies() const {
        std::vector<fs::path> copies;
        for (const auto& name : live.list(directory())) {
            if (name.starts_with("app-activity.corrupt.")) {
                copies.push_back(directory() / name);
            }
        }
        return copies;
    }
    // The reason of the LauncherError that `call` throws.
    template <typename Call> std::string failureOf(Call call) {
        try {
            call();
        } catch (const core::LauncherError& error) {
            EXPECT_EQ(error.kind(), core::LauncherError::Kind::storageFailure);
            return error.reason();
        }
        // Reached only if the call did not throw. The test is marked as failed and the empty
        // reason then differs from the expected text as well.
        ADD_FAILURE() << "expected a storage failure";
        return {};
    }
    // Any write from now on would fail.
    void forbidWrites() {
        // Without the once argument the failure stays in force until files.reset() is called.
        files.injectFailure(Operation::replaceAtomically, std::nullopt,
                            base::SystemError::fromErrno(EROFS));
    }

    base::TemporaryDirectory folder;
    base::LiveFileSystem live;
    base::FaultInjectingFileSystem files{live};
    base::ManualExecutor executor;
    AppActivityStore store{executor, directory(), files};
};

TEST_F(AppActivityStoreTest, TheFirstSightingsFixTheInstallDate) {
    // The half second shows the rounding: 09:00:00.5 is stored as 09:00:00.
    recordFirstSeen({"bundle:a", "bundle:b"}, kMonday + 500ms);
    EXPECT_EQ(onDisk(), base::Json::parse(R"({
        "schemaVersion": 1,
        "installedAt": "2026-03-16T09:00:00Z",
        "apps": {"bundle:a": {"firstSeenAt": "2026-03-16T09:00:00Z"},
                 "bundle:b": {"firstSeenAt": "2026-03-16T09:00:00Z"}}})"));
    EXPECT_EQ(live.readAll(file()).find('\n'), std::string::npos); // one line
    // Kept in whole seconds, as a later run reads it back.
    EXPECT_EQ(snapshot(), AppActivityDocument::decode(live.readAll(file())));

    // Nothing new: no write (any write would fail now).
    forbidWrites();
    // Both identifiers are known, so neither their order nor the later time matters. If the store
    // tried to write, the injected error would come out of this call and fail the test.
    recordFirstSeen({"bundle:b", "bundle:a"}, kMonday + 1h);
    files.reset();

    // Only the unknown identifier gets the new time. 72 hours after Monday the 16th is the 19th,
    // while bundle:a and the install date keep their first values.
    recordFirstSeen({"bundle:a", "bundle:c"}, kMonday + 72h);
    const auto document = snapshot();
    ASSERT_TRUE(document);
    EXPECT_EQ(document->installedAt, kMonday);
    EXPECT_EQ(document->apps.at("bundle:a").firstSeenAt, kMonday);
    EXPECT_EQ(document->apps.at("bundle:c").firstSeenAt, kMonday + 72h);
    EXPECT_EQ(onDisk()["apps"]["bundle:c"]["firstSeenAt"], "2026-03-19T09:00:00Z");
}

TEST_F(AppActivityStoreTest, AFirstCallWritesEvenWithNothingToAdd) {
    // The install date is itself worth saving, so an empty list on a fresh store still creates the
    // file.
    recordFirstSeen({}, kMonday);
    EXPECT_EQ(onDisk()["installedAt"], "2026-03-16T09:00:00Z");
    EXPECT_EQ(onDisk()["apps"], base::Json::object());
}

TEST_F(AppActivityStoreTest, LaunchesAreStampedAndAddMissingEntries) {
    recordFirstSeen({"bundle:a"}, kMonday);
    recordLaunch("bundle:a", kMonday + 2h);
    // An app launched before it was ever listed gets the launch time for both fields, here 09:00
    // plus 3 hours. The known app above keeps its earlier first sighting.
    recordLaunch("bundle:new", kMonday + 3h);
    EXPECT_EQ(onDisk()["apps"], base::Json::parse(R"({
        "bundle:a": {"firstSeenAt": "2026-03-16T09:00:00Z",
                     "lastLaunchedFromLauncherAt": "2026-03-16T11:00:00Z"},
        "bundle:new": {"firstSeenAt": "2026-03-16T12:00:00Z",
                       "lastLaunchedFromLauncherAt": "2026-03-16T12:00:00Z"}})"));
}

TEST_F(AppActivityStoreTest, IdentifiersThatAreNotUtf8AreRefusedWithoutWriting) {
    // Written with a replacement character, both would become one identifier.
    const std::string refused = "app activity identifier is not valid UTF-8";
    EXPECT_EQ(failureOf([&] {
                  recordFirstSeen({"path:/A/caf\xe9.app", "path:/A/caf\xe8.app"}, kMonday);
              }),
              refused);
    EXPECT_FALSE(fs::exists(file()));

    recordFirstSeen({"bundle:a"}, kMonday);
    const auto before = live.readAll(file());
    EXPECT_EQ(failureOf([&] { recordLaunch("bundle:\xff", kMonday + 1h); }), refused);
    // The first identifier of this list is valid, yet it must not be added either: one bad
    // identifier refuses the whole call, so file and memory stay as they were.
    EXPECT_EQ(failureOf([&] {
                  recordFirstSeen({"bundle:b", "bundle:\xc3"}, kMonday + 1h);
              }),
              refused);
    EXPECT_EQ(live.readAll(file()), before);
    EXPECT_EQ(snapshot()->apps.size(), 1u);
}

TEST_F(AppActivityStoreTest, AStoredDocumentIsReadOnceAndKeptAsItWas) {
    // The install time has an offset: 10:00 at +01:00 is 09:00 UTC, the same instant as kMonday.
    // The unknown key and the null launch time must be accepted on reading.
    writeOnDisk(R"({"schemaVersion": 1, "installedAt": "2026-03-16T10:00:00+01:00",
        "extra": true, "apps": {"bundle:a": {"firstSeenAt": "2026-03-17T09:00:00Z"},
        "bundle:b": {"firstSeenAt": "2026-03-17T09:00:00Z", "lastLaunchedFromLauncherAt": null}}})");
    const auto document = snapshot();
    ASSERT_TRUE(document);
    EXPECT_EQ(document->installedAt, kMonday);
    EXPECT_EQ(document->apps.at("bundle:b").lastLaunchedFromLauncherAt, std::nullopt);

    live.remove(file()); // read once per run: the store keeps what it read
    // A launch rewrites the whole document from memory, so the deleted file comes back with
    // bundle:b in it. The time is now in UTC form, and the unknown key and the null field are
    // gone.
    recordLaunch("bundle:a", kMonday + 48h);
    const auto written = onDisk();
    EXPECT_EQ(written["installedAt"], "2026-03-16T09:00:00Z");
    EXPECT_FALSE(written.contains("extra"));
    EXPECT_EQ(written["apps"]["bundle:b"],
              base::Json::parse(R"({"firstSeenAt": "2026-03-17T09:00:00Z"})"));
}

TEST_F(AppActivityStoreTest, ANewerSchemaMakesTheStoreReadOnly) {
    const std::string newer = R"({"schemaVersion": 2, "future": []})";
    writeOnDisk(newer);
    EXPECT_EQ(failureOf([&] { recordFirstSeen({"bundle:a"}, kMonday); }),
              "app activity is not writable this run");
    // The second call is refused like the first: the read-only state lasts, and a failed attempt
    // does not clear it.
    EXPECT_EQ(failureOf([&] { recordLaunch("bundle:a", kMonday); }),
              "app activity is not writable this run");
    EXPECT_EQ(snapshot(), std::nullopt);
    EXPECT_EQ(live.readAll(file()), newer);
    // A newer schema is not treated as damage, so the file is neither copied aside nor changed.
    EXPECT_TRUE(preservedCopies().empty());
}

TEST_F(AppActivityStoreTest, AnUnreadableFileMakesTheStoreReadOnly) {
    fs::create_directories(file()); // a folder where the file belongs cannot be read
    EXPECT_EQ(failureOf([&] { recordFirstSeen({"bundle:a"}, kMonday); }),
              "app activity is not writable this run");
    EXPECT_EQ(snapshot(), std::nullopt);
}

TEST_F(AppActivityStoreTest, ADamagedFileIsPreservedThenReplaced) {
    // Each entry breaks a different rule, such as a version below 1 or not whole, a date that does
    // not parse, apps that is not an object, or an app without its first sighting. 1e999 is valid
    // JSON syntax but too large for a double.
    const std::vector<std::string> damaged{
        "not json",
        R"({"schemaVersion": 0, "installedAt": "2026-03-16T09:00:00Z", "apps": {}})",
        R"({"schemaVersion": 1, "installedAt": "yesterday", "apps": {}})",
        R"({"schemaVersion": 1, "installedAt": "2026-03-16T09:00:00Z", "apps": []})",
        R"({"schemaVersion": 1.5, "installedAt": "2026-03-16T09:00:00Z", "apps": {}})",
        R"({"schemaVersion": 1, "installedAt": "2026-03-16T09:00:00Z",
            "apps": {"bundle:a": {"lastLaunchedFromLauncherAt": "2026-03-16T09:00:00Z"}}})",
        "1e999",
        fixtures::bytesOf("layout-number-overflow.json"),
    };
    for (const auto& bytes : damaged) {
        SCOPED_TRACE(bytes);
        // These three locals hide the fixture's members. Each case needs a new store, because a
        // store reads its file only once.
        base::TemporaryDirectory directory;
        base::ManualExecutor executor;
        AppActivityStore store(executor, directory.path(), live);
        live.replaceAtomically(directory.path() / "app-activity.json", bytes);

        base::runToCompletion(executor, store.recordFirstSeen({"bundle:x"}, kMonday + 24h));
        std::vector<std::string> copies;
        for (const auto& name : live.list(directory.path())) {
            if (name != "app-activity.json") {
                copies.push_back(name);
            }
        }
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(copies[0].starts_with("app-activity.corrupt."));
        EXPECT_TRUE(copies[0].ends_with(".json"));
        // The prefix "app-activity.corrupt." is 21 characters long, and the 36 after it must be a
        // UUID, which keeps the names of several copies apart.
        EXPECT_TRUE(base::Uuid::parse(copies[0].substr(21, 36)));
        EXPECT_EQ(live.readAll(directory.path() / copies[0]), bytes);
        const auto written = base::parseJson(live.readAll(directory.path() / "app-activity.json"));
        // The date is that of this call, one day after Monday, so nothing was carried over from
        // the damaged documents that held the 16th.
        EXPECT_EQ(written["installedAt"], "2026-03-17T09:00:00Z"); // a fresh document
    }
}

TEST_F(AppActivityStoreTest, WithoutAPreservedCopyTheDamagedFileIsNeverOverwritten) {
    writeOnDisk("damaged");
    // The preserved copy is made with an exclusive create. When that fails, the store has to give
    // up writing, or the only copy of the damaged bytes would be lost.
    files.injectFailure(Operation::createExclusive, std::nullopt,
                        base::SystemError::fromErrno(ENOSPC));
    EXPECT_EQ(failureOf([&] { recordFirstSeen({"bundle:a"}, kMonday); }),
              "app activity is not writable this run");
    EXPECT_EQ(live.readAll(file()), "damaged");
}

TEST_F(AppActivityStoreTest, AHalfWrittenCopyIsRemovedAndTheStoreStaysReadOnly) {
    writeOnDisk("damaged bytes");
    // The damaged file has 13 bytes, more than this limit, so its copy cannot be completed and
    // must not be left behind looking like a full one.
    files.limitWrites(3);
    EXPECT_EQ(failureOf([&] { recordFirstSeen({"bundle:a"}, kMonday); }),
              "app activity is not writable this run");
    EXPECT_TRUE(preservedCopies().empty());
    EXPECT_EQ(live.readAll(file()), "damaged bytes");
}

TEST_F(AppActivityStoreTest, AFailedWriteKeepsTheDocumentForTheNextTry) {
    recordFirstSeen({"bundle:a"}, kMonday);
    files.injectFailure(Operation::replaceAtomically, std::nullopt,
                        base::SystemError::fromErrno(ENOSPC), /*once=*/true);
    EXPECT_EQ(failureOf([&] { recordFirstSeen({"bundle:b"}, kMonday + 1h); }),
              "could not write app activity: " +
                  base::SystemError::fromErrno(ENOSPC).localizedDescription());
    // The failed change must not stay in memory. Otherwise the launch recorded next would write
    // bundle:b to disk although its own call had reported a failure.
    EXPECT_FALSE(snapshot()->apps.contains("bundle:b"));

    recordLaunch("bundle:a", kMonday + 2h);
    EXPECT_FALSE(onDisk()["apps"].contains("bundle:b"));
    // Trying again counts as a first sighting at the new time, so 12:00 is stored and not the
    // 10:00 of the failed attempt.
    recordFirstSeen({"bundle:b"}, kMonday + 3h);
    EXPECT_EQ(onDisk()["apps"]["bundle:b"]["firstSeenAt"], "2026-03-16T12:00:00Z");
}

TEST_F(AppActivityStoreTest, AWriteWhoseFolderSyncFailsHasHappenedAndSaysSo) {
    std::vector<std::string> lines;
    AppActivityStore reporting(executor, directory(), files,
                               [&](const std::string& line) { lines.push_back(line); });
    // The new file is already in place when the folder sync fails, so the call succeeds and memory
    // keeps the launch. The unconfirmed durability is only reported, as a single line to the
    // callback.
    files.injectFailure(Operation::folderSync, file(), base::SystemError::fromErrno(EIO), true);

    base::runToCompletion(executor, reporting.recordLaunchFromLauncher("bundle:a", kMonday));
    EXPECT_EQ(onDisk()["apps"]["bundle:a"]["lastLaunchedFromLauncherAt"], "2026-03-16T09:00:00Z");
    EXPECT_TRUE(base::runToCompletion(executor, reporting.snapshot())->apps.contains("bundle:a"));
    EXPECT_EQ(lines, std::vector<std::string>{"saveDurabilityUnconfirmed file=app-activity.json "
                                              "domain=NSPOSIXErrorDomain code=" +
                                              std::to_string(EIO)});
}

} // namespace
} // namespace velmora::catalog
