/*
 * Exercises PreferencesStore's loading, upgrading, saving and refusals for the single file
 * preferences.json. A missing file gives writable defaults, while a file that cannot be used gives
 * a read-only fallback and stays as it is. Tests load first, then open the store, then save; saves
 * carry no revision, so there is no stale-save case. Failures are injected through the fixture's
 * file system, and stores built inside a test share its folder, which lets them act as a restart.
 */
#include "storage/PreferencesStore.h"

#include "core/model/PreferencesDocumentJson.h"

#include "ActorFixture.h"
#include "FixtureFile.h"

#include <sys/stat.h>

#include <string>

namespace velmora::storage {
namespace {

using base::Bytes;
using core::LauncherError;
using core::PreferencesDocument;
using Operation = base::FaultInjectingFileSystem::Operation;

// Each test gets a new store that has not loaded and whose policy does not yet allow writing.
class PreferencesStoreTest : public ActorFixture {
protected:
    // Changes the policy only. Loading is left to the test, and a store that loaded an unusable
    // file goes on refusing saves after this.
    PreferencesStore& openStore() {
        run(store.configureWritePolicy(StoreWritePolicy::writable));
        return store;
    }

    PreferencesStore store{folder.path(), files, executor};
};

TEST_F(PreferencesStoreTest, AFirstRunGetsTheDefaultsAndSavesRoundTrip) {
    const auto loaded = run(store.load());
    // No file means a first run: the result is ready, so saves are possible once the policy is
    // opened, and it holds the plain defaults instead of the fallback.
    EXPECT_EQ(loaded, PreferencesLoadResult::ready(PreferencesDocument{}));
    EXPECT_TRUE(loaded.document.entries.pinch);
    EXPECT_TRUE(loaded.document.entries.launchpadKey);
    EXPECT_TRUE(loaded.document.entries.hotkey);
    // The hot corner is the one trigger checked here that starts off. It also needs a corner to be
    // chosen, and the defaults name none.
    EXPECT_FALSE(loaded.document.entries.hotCorner);
    EXPECT_TRUE(names().empty());

    openStore();
    PreferencesDocument changed;
    changed.gridColumns = 9;
    // Corner and entry are set together, because a document with the entry on and no corner is
    // refused.
    changed.hotCorner = core::ScreenCorner::bottomLeft;
    changed.entries.hotCorner = true;
    run(store.save(changed));
    EXPECT_EQ(readJson("preferences.json"), core::toJson(changed));
    struct stat info {};
    ASSERT_EQ(::stat(path("preferences.json").c_str(), &info), 0);
    // The mask drops the file type and keeps the permissions: the owner may read and write, and
    // nobody else has access.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A new store has no memory of the save, so equality here proves that the changes survive on
    // disk.
    PreferencesStore reopened(folder.path(), files, executor);
    EXPECT_EQ(run(reopened.load()), PreferencesLoadResult::ready(changed));
}

TEST_F(PreferencesStoreTest, UpgradesTheSchemaOneForm) {
    // The old form has one switch and one input choice. The switch becomes the pinch entry, the
    // input is carried over, and all other settings take their defaults, so `expected` changes
    // just those two fields.
    write("preferences.json",
          R"({"schemaVersion": 1, "gestureEnabled": false, "preferredInput": "multitouch"})");
    PreferencesDocument expected;
    expected.entries.pinch = false;
    expected.preferredInput = core::PreferredInput::multitouch;
    EXPECT_EQ(run(store.load()), PreferencesLoadResult::ready(expected));
}

TEST_F(PreferencesStoreTest, LoadsReadOnlyWithTheFallbackAndNeverRewritesTheFile) {
    // Only the columns are changed. The rows keep their default of 5, which is where the "3x5" in
    // the expected reason comes from.
    PreferencesDocument narrow;
    narrow.gridColumns = 3;
    const struct {
        const char* name;
        Bytes bytes;
        // The reasons tell the stages apart. A schema 1 body that fails has its own text, a grid
        // out of range is named with its numbers, and schema 3 is reported by its version even
        // though its entries are a string. Version 0 gets no version error and counts as
        // undecodable.
        LauncherError reason;
    } cases[] = {
        {"schema 1 without gestureEnabled",
         R"({"schemaVersion": 1, "preferredInput": "automatic"})",
         LauncherError::storageFailure("v1 preferences file is not decodable")},
        {"schema 1 with an unknown input",
         R"({"schemaVersion": 1, "gestureEnabled": true, "preferredInput": "telepathy"})",
         LauncherError::storageFailure("v1 preferences file is not decodable")},
        {"3 columns", core::toJson(narrow).dump(),
         LauncherError::storageFailure("preferences grid 3x5 is out of range")},
        {"plain text", "gridColumns = 7",
         LauncherError::storageFailure("preferences file is not decodable")},
        {"schema 3", R"({"schemaVersion": 3, "entries": "of the future"})",
         LauncherError::unsupportedVersion(3)},
        {"schema 0", R"({"schemaVersion": 0})",
         LauncherError::storageFailure("preferences file is not decodable")},
        {"a number no double holds", fixtures::bytesOf("layout-number-overflow.json"),
         LauncherError::storageFailure("preferences file is not decodable")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write("preferences.json", c.bytes);
        // The verdict of a load stays with its store, so each case is judged by a new one.
        PreferencesStore fresh(folder.path(), files, executor);
        EXPECT_EQ(run(fresh.load()),
                  PreferencesLoadResult::readOnly(PreferencesStore::fallbackDocument(), c.reason));

        // Opening the policy does not help: the save is refused with the reason that load gave.
        run(fresh.configureWritePolicy(StoreWritePolicy::writable));
        EXPECT_EQ(failureOf(fresh.save(PreferencesDocument{})),
                  LauncherError::readOnlyStore(c.reason.displayName()));
        // The file must keep its exact bytes, so a newer or hand-edited file is still there for
        // whoever can read it. Nothing is set aside under another name either.
        EXPECT_EQ(read("preferences.json"), c.bytes);
        EXPECT_EQ(names(), std::vector<std::string>{"preferences.json"});
    }
}

TEST_F(PreferencesStoreTest, TheFallbackOpensTheLauncherByNoTrigger) {
    PreferencesDocument expected;
    // All four triggers are off, where the defaults have three on. Every other setting equals its
    // default, since `expected` differs in nothing else.
    expected.entries = {false, false, false, false};
    EXPECT_EQ(PreferencesStore::fallbackDocument(), expected);
}

TEST_F(PreferencesStoreTest, AnUnreadableFileIsReadOnly) {
    // A directory makes the read fail with EISDIR. Treating that like a missing file would give
    // writable defaults, so the store answers with the fallback and a reason.
    std::filesystem::create_directory(path("preferences.json"));
    EXPECT_EQ(run(store.load()), PreferencesLoadResult::readOnly(
                                     PreferencesStore::fallbackDocument(),
                                     LauncherError::storageFailure(
                                         "preferences are read-only: preferences.json exists "
                                         "but could not be read (NSPOSIXErrorDomain " +
                                         std::to_string(EISDIR) + ")")));
}

TEST_F(PreferencesStoreTest, SavesOnlyValidDocumentsWhenOpen) {
    run(store.load());
    // The default document is valid, so this refusal comes from the policy alone.
    EXPECT_EQ(failureOf(store.save(PreferencesDocument{})),
              LauncherError::readOnlyStore("store write policy is read-only"));
    openStore();
    PreferencesDocument cornerless;
    // Switches the entry on while leaving the corner unset, which breaks the rule that ties the
    // two together.
    cornerless.entries.hotCorner = true;
    EXPECT_EQ(failureOf(store.save(cornerless)),
              LauncherError::storageFailure("hot corner entry is on without a corner"));
    // Neither refused save may leave a file behind.
    EXPECT_TRUE(names().empty());
}

TEST_F(PreferencesStoreTest, AFailedWriteKeepsTheFileOnDisk) {
    run(store.load());
    openStore();
    // Puts a good file on disk first, so that there is something the failed write could have
    // spoiled.
    run(store.save(PreferencesDocument{}));
    PreferencesDocument changed;
    changed.hideNames = true;
    files.injectFailure(Operation::replaceAtomically, path("preferences.json"), posix(ENOSPC));
    EXPECT_EQ(failureOf(store.save(changed)),
              LauncherError::storageFailure("could not write preferences: " +
                                            posix(ENOSPC).localizedDescription()));
    EXPECT_EQ(readJson("preferences.json"), core::toJson(PreferencesDocument{}));

    // Clears the failed replacement, so that the next error comes from creating the directory
    // alone.
    files.reset();
    files.injectFailure(Operation::createDirectories, std::nullopt, posix(EACCES));
    // The directory step runs on each save, even though the folder is already there, and comes
    // before the write. Its error is therefore the one reported.
    EXPECT_EQ(failureOf(store.save(changed)),
              LauncherError::storageFailure("could not create store directory: " +
                                            posix(EACCES).localizedDescription()));
}

TEST_F(PreferencesStoreTest, ASaveWhoseFolderSyncFailsHasHappenedAndSaysSo) {
    std::vector<std::string> lines;
    PreferencesStore reporting(folder.path(), files, executor,
                               [&](const std::string& line) { lines.push_back(line); });
    run(reporting.load());
    run(reporting.configureWritePolicy(StoreWritePolicy::writable));
    // Strikes once, after the new content has taken the file's place.
    files.injectFailure(Operation::folderSync, path("preferences.json"), posix(EIO), true);
    PreferencesDocument changed;
    changed.hideNames = true;

    // Would fail the test if the save reported an error. The doubt about durability goes to the
    // log line, and the caller sees a completed save.
    run(reporting.save(changed));
    EXPECT_EQ(readJson("preferences.json"), core::toJson(changed));
    EXPECT_EQ(lines, std::vector<std::string>{"saveDurabilityUnconfirmed file=preferences.json "
                                              "domain=NSPOSIXErrorDomain code=" +
                                              std::to_string(EIO)});
}

} // namespace
} // namespace velmora::storage
