/*
 * Runs StoreMigration on real temporary directories and checks which directory a launch ends up
 * using, what is left on disk and what is logged. Most tests lay out a legacy store, optionally
 * make one file operation fail through `files`, call run() and compare the whole Result. The
 * locking tests take the migration lock themselves to stand in for another launch. The last group
 * adds user-defaults files for the old and new domains, to check that the recorded shortcut
 * travels with the store without ever blocking it.
 */
#include "base/FaultInjectingFileSystem.h"
#include "base/LiveFileSystem.h"
#include "base/SystemError.h"
#include "base/TemporaryDirectory.h"
#include "storage/FileUserDefaults.h"
#include "storage/StoreMigration.h"

#include "FixtureFile.h"

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace velmora::storage {
namespace {

namespace fs = std::filesystem;

// Several tests spell this name out inside longer literals, such as the lock file and the prefix
// of copies in progress, so a change here has to be made there too.
constexpr std::string_view kNewName = "com.quillhaven.velmora";
constexpr std::string_view kShortcutKey = "KeyboardShortcuts_toggleLauncher";

// A private Application Support folder on the real file system, reached through a
// fault-injecting wrapper.
class StoreMigrationTest : public ::testing::Test {
protected:
    fs::path support() const { return folder.path(); }
    fs::path newDirectory() const { return support() / kNewName; }
    fs::path legacyDirectory() const { return support() / StoreMigration::legacyName; }

    // Creates missing parent folders first, so a test can write a nested file such as
    // Logs/app-20250101.log in one step.
    static void write(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // Yields an empty string for a missing file, so a check for empty content needs a separate
    // existence check beside it.
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The entries of Application Support whose names start with `prefix`.
    std::vector<std::string> entriesStartingWith(const std::string& prefix) const {
        // The names come back in directory order, which is unspecified; sort them before comparing
        // more than one.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(support())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(prefix)) {
                names.push_back(name);
            }
        }
        return names;
    }

    // Call this only while the legacy directory has no "current" link: create_symlink throws if
    // the name is taken. Loops therefore either call it once up front or delete the legacy
    // directory between rounds.
    void makeLegacyStore() const {
        write(legacyDirectory() / "layout.json", R"({"schemaVersion": 2})");
        write(legacyDirectory() / "Logs" / "app-20250101.log", "line\n");
        // The target is relative, so the link resolves inside whichever directory holds it, and a
        // faithful copy points at its own layout.json.
        fs::create_symlink("layout.json", legacyDirectory() / "current");
    }

    // The live operations are built on `files`, so a failure injected there reaches the migration.
    // Without `defaults` no shortcut is copied.
    StoreMigration::Result run(const std::optional<StoreMigration::Defaults>& defaults = {}) {
        return StoreMigration::run(support(), kNewName, StoreMigration::Operations::live(files),
                                   defaults, files);
    }

    base::TemporaryDirectory folder;
    base::LiveFileSystem live;
    // Built from `live`, so the order of these two members matters.
    base::FaultInjectingFileSystem files{live};
};

TEST_F(StoreMigrationTest, NothingToMigrateWhenNeitherDirectoryExists) {
    const auto result = run();

    EXPECT_EQ(result, (StoreMigration::Result{newDirectory(),
                                              StoreMigration::Outcome::nothingToMigrate(), 0}));
    EXPECT_FALSE(result.logLine().has_value());
    EXPECT_FALSE(fs::exists(newDirectory()));
    // The lock file is the only trace, private to the user.
    struct stat info {};
    // The mask picks out the group and other permission bits: mode 0600 gives 0, while 0644 would
    // give 044 and fail.
    ASSERT_EQ(::stat((support() / "com.quillhaven.velmora.migration.lock").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0077, 0u);
}

// The legacy marker holds "stale" so that the two markers can be told apart: the new one must end
// up empty, and the old one must keep its text.
TEST_F(StoreMigrationTest, CopiesTheLegacyDirectoryWithAMarkerAndLeavesTheLegacyOneAlone) {
    makeLegacyStore();
    // A marker that came along from an earlier attempt does not get in the way.
    write(legacyDirectory() / StoreMigration::markerFileName, "stale");

    const auto result = run();

    EXPECT_EQ(result,
              (StoreMigration::Result{newDirectory(), StoreMigration::Outcome::migrated(), 0}));
    EXPECT_EQ(result.logLine(), "store migration: copied the legacy directory");
    EXPECT_EQ(read(newDirectory() / "layout.json"), R"({"schemaVersion": 2})");
    EXPECT_EQ(read(newDirectory() / "Logs" / "app-20250101.log"), "line\n");
    EXPECT_TRUE(fs::is_symlink(newDirectory() / "current"));
    // read_symlink returns the stored text, so this fails if the copy rewrote the link as an
    // absolute path or replaced it with the file's content.
    EXPECT_EQ(fs::read_symlink(newDirectory() / "current"), "layout.json");
    EXPECT_TRUE(fs::exists(newDirectory() / StoreMigration::markerFileName));
    EXPECT_EQ(read(newDirectory() / StoreMigration::markerFileName), "");

    EXPECT_EQ(read(legacyDirectory() / "layout.json"), R"({"schemaVersion": 2})");
    EXPECT_EQ(read(legacyDirectory() / StoreMigration::markerFileName), "stale");
    EXPECT_TRUE(entriesStartingWith("com.quillhaven.velmora.migrating-").empty());
}

// Four entries share the prefix, but only the real directories A and B count as leftovers, one
// with content and one empty. That gives the 2 in the result; the plain file and the link stay.
TEST_F(StoreMigrationTest, SweepsOnlyStaleCopyDirectoriesBesideAnExistingStore) {
    makeLegacyStore();
    fs::create_directories(newDirectory());
    const std::string prefix = "com.quillhaven.velmora.migrating-";
    write(support() / (prefix + "A") / "layout.json", "{}");
    fs::create_directories(support() / (prefix + "B"));
    write(support() / (prefix + "file"), "not ours");
    // This link leads to the legacy store, so a sweep that followed it would destroy user data;
    // the last check of the test guards against that.
    fs::create_directory_symlink(legacyDirectory(), support() / (prefix + "link"));

    const auto result = run();

    EXPECT_EQ(result, (StoreMigration::Result{newDirectory(),
                                              StoreMigration::Outcome::newDirectoryExists(), 2}));
    EXPECT_EQ(result.logLine(), "store migration: nothing to do (removed 2 leftover copies)");
    auto left = entriesStartingWith(prefix);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{prefix + "file", prefix + "link"}));
    EXPECT_TRUE(fs::exists(legacyDirectory() / "layout.json"));
}

// fs::exists follows links and reports false for a dangling one, so the migration has to look at
// the entry itself. Otherwise it would treat the name as free.
TEST_F(StoreMigrationTest, ADanglingLinkOfTheNewNameCountsAsAnExistingStore) {
    makeLegacyStore();
    fs::create_directory_symlink(support() / "nowhere", newDirectory());

    const auto result = run();

    EXPECT_EQ(result.outcome, StoreMigration::Outcome::newDirectoryExists());
    EXPECT_EQ(result.directory, newDirectory());
    EXPECT_TRUE(fs::is_symlink(newDirectory()));
}

TEST_F(StoreMigrationTest, AFailedCopyOrMarkerFallsBackToTheLegacyDirectory) {
    struct Case {
        base::FaultInjectingFileSystem::Operation operation;
        int errnum;
        StoreMigration::Outcome outcome;
        std::string line;
    };
    // The same kind of injected errno surfaces differently by stage: the copy reports EACCES as
    // POSIX 13, while the marker write reports ENOSPC as Cocoa 512 rather than by its own number.
    const std::vector<Case> cases = {
        {base::FaultInjectingFileSystem::Operation::copyTree, EACCES,
         StoreMigration::Outcome::fellBack("copy", "NSPOSIXErrorDomain 13"),
         "store migration: copy failed (NSPOSIXErrorDomain 13); using the legacy directory "
         "this launch"},
        {base::FaultInjectingFileSystem::Operation::replaceAtomically, ENOSPC,
         StoreMigration::Outcome::fellBack("marker", "NSCocoaErrorDomain 512"),
         "store migration: marker failed (NSCocoaErrorDomain 512); using the legacy directory "
         "this launch"},
    };
    // Once is enough for both cases, since a fallback must leave the legacy store untouched.
    makeLegacyStore();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Clears the previous case's failure; otherwise the copy would fail again and the marker
        // step would never be reached.
        files.reset();
        files.injectFailure(c.operation, std::nullopt, base::SystemError::fromErrno(c.errnum));

        const auto result = run();

        EXPECT_EQ(result, (StoreMigration::Result{legacyDirectory(), c.outcome, 0}));
        EXPECT_EQ(result.logLine(), c.line);
        EXPECT_FALSE(fs::exists(newDirectory()));
        EXPECT_TRUE(entriesStartingWith("com.quillhaven.velmora.migrating-").empty());
        EXPECT_EQ(read(legacyDirectory() / "layout.json"), R"({"schemaVersion": 2})");
    }
}

// Only errors that mean the target name is taken select the new directory. Any other error falls
// back to the legacy one, and its number is reported as a bare errno.
TEST_F(StoreMigrationTest, RenameResultsAreJudgedByMeaning) {
    struct Case {
        int errnum;
        bool usesNewDirectory;
        StoreMigration::Outcome outcome;
    };
    const std::vector<Case> cases = {
        {EEXIST, true, StoreMigration::Outcome::newDirectoryAppeared()},
        {ENOTEMPTY, true, StoreMigration::Outcome::newDirectoryAppeared()},
        // No exclusive rename on this file system: never fall back to a plain one.
        {EINVAL, false, StoreMigration::Outcome::fellBack("rename", "errno 22")},
        // macOS's number for a non-empty directory means something else here.
        {66, false, StoreMigration::Outcome::fellBack("rename", "errno 66")},
    };
    makeLegacyStore();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errnum);
        files.reset();
        files.injectFailure(base::FaultInjectingFileSystem::Operation::renameExclusive,
                            std::nullopt, base::SystemError::fromErrno(c.errnum));

        const auto result = run();

        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.directory, c.usesNewDirectory ? newDirectory() : legacyDirectory());
        // This holds even for the cases that return the new directory: the rename error is
        // injected, so nothing really appeared on disk.
        EXPECT_FALSE(fs::exists(newDirectory()));
        EXPECT_TRUE(entriesStartingWith("com.quillhaven.velmora.migrating-").empty());
    }
    files.reset();
    files.injectFailure(base::FaultInjectingFileSystem::Operation::renameExclusive, std::nullopt,
                        base::SystemError::fromErrno(EEXIST));
    EXPECT_EQ(run().logLine(),
              "store migration: the new directory appeared during the copy; using it");
}

// A flock lock belongs to the open file description, not to the process. A descriptor opened here
// therefore blocks the one the migration opens, and a thread can play the second launch.
TEST_F(StoreMigrationTest, WaitsForAConcurrentMigrationBeforeSweeping) {
    const std::string leftover = "com.quillhaven.velmora.migrating-OTHER";
    fs::create_directories(support() / leftover);
    // Another launch holds the lock while it copies and renames.
    const int fd = ::open((support() / "com.quillhaven.velmora.migration.lock").c_str(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    // Atomic because it is read while the thread still runs; `result` is plain and may be read
    // only after join().
    std::atomic<bool> finished = false;
    StoreMigration::Result result;
    std::thread other([&] {
        result = run();
        finished = true;
    });
    // Long enough for a run that ignored the lock to finish, yet far below the time a run is
    // willing to wait for it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // From the thread's start until join(), use EXPECT and not ASSERT: an early return would
    // destroy a joinable std::thread, which terminates the program.
    EXPECT_FALSE(finished);
    EXPECT_TRUE(fs::exists(support() / leftover));

    ::close(fd);
    other.join();
    // Closing the descriptor released the lock, so the waiting run went on to sweep the one
    // leftover.
    EXPECT_EQ(result.removedLeftovers, 1);
    EXPECT_FALSE(fs::exists(support() / leftover));
}

// Each case denies the lock in a different way. Without it a leftover may be a copy another launch
// is still writing, so it must survive, and the removed count stays 0 even where a store already
// exists.
TEST_F(StoreMigrationTest, WithoutTheLockNothingIsSweptOrCopied) {
    const fs::path lockFile = support() / "com.quillhaven.velmora.migration.lock";
    const std::string leftover = "com.quillhaven.velmora.migrating-OTHER";
    const auto lockFailed = [](int errnum) {
        return StoreMigration::Outcome::fellBack("lock",
                                                 "NSPOSIXErrorDomain " + std::to_string(errnum));
    };
    struct Case {
        const char* name;
        int errnum;              // why the lock is not had
        bool newDirectoryExists; // a store already in place is used as it is
        StoreMigration::Outcome outcome;
    };
    const std::vector<Case> cases = {
        {"held past the wait", ETIMEDOUT, false, lockFailed(ETIMEDOUT)},
        {"unopenable lock file", EACCES, false, lockFailed(EACCES)},
        {"a folder as the lock file", EISDIR, false, lockFailed(EISDIR)},
        {"held, new directory in place", ETIMEDOUT, true,
         StoreMigration::Outcome::newDirectoryExists()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the support folder itself; creating the leftover on the next line brings it
        // back. Each case thus starts without the previous lock file, store or link.
        fs::remove_all(support());
        fs::create_directories(support() / leftover);
        makeLegacyStore();
        if (c.newDirectoryExists) {
            fs::create_directories(newDirectory());
        }
        files.reset();
        // Another launch keeps the lock for as long as this run waits, on a virtual clock.
        int holder = -1;
        double clock = 0;
        // Pausing only advances `clock`, and `now` reads it back, so the wait runs out without
        // real time passing. Both lambdas capture by reference, so `operations` must not outlive
        // this iteration.
        auto operations = StoreMigration::Operations::live(files);
        operations.now = [&] { return clock; };
        operations.pause = [&](double seconds) { clock += seconds; };
        if (c.errnum == ETIMEDOUT) {
            holder = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            ASSERT_EQ(::flock(holder, LOCK_EX), 0);
        } else if (c.errnum == EISDIR) {
            // The error in this case comes from a real directory in the lock file's place, not
            // from an injected failure.
            fs::create_directories(lockFile);
        } else {
            // The failure is tied to the lock file's path, unlike the injections elsewhere that
            // pass no path.
            files.injectFailure(base::FaultInjectingFileSystem::Operation::tryLockExclusive,
                                lockFile, base::SystemError::fromErrno(c.errnum));
        }

        // Called directly because the run() helper would build its own operations with the real
        // clock.
        const auto result = StoreMigration::run(support(), kNewName, operations, {}, files);
        if (holder >= 0) {
            ::close(holder);
        }

        const bool fellBack = c.outcome.kind == StoreMigration::Outcome::Kind::fellBack;
        EXPECT_EQ(result, (StoreMigration::Result{fellBack ? legacyDirectory() : newDirectory(),
                                                  c.outcome, 0}));
        EXPECT_TRUE(fs::exists(support() / leftover)) << "another launch's copy is left alone";
        EXPECT_EQ(entriesStartingWith("com.quillhaven.velmora.migrating-"),
                  std::vector<std::string>{leftover});
        EXPECT_EQ(fs::exists(newDirectory()), c.newDirectoryExists);
        if (c.errnum == ETIMEDOUT) {
            // The virtual clock shows that the run kept trying for at least 10 seconds before
            // giving up.
            EXPECT_GE(clock, 10.0);
        }
        if (fellBack) {
            EXPECT_EQ(result.logLine(), "store migration: lock failed (NSPOSIXErrorDomain " +
                                            std::to_string(c.errnum) +
                                            "); using the legacy directory this launch");
        }
    }
    // The next start, with the lock free, sweeps and migrates.
    fs::remove_all(newDirectory());
    // The last case left a leftover, a legacy store and a new directory. With the new directory
    // gone and the holder's lock released, this run sweeps 1 copy and then migrates.
    files.reset();
    fs::remove_all(lockFile);
    const auto retried = run();
    EXPECT_EQ(retried,
              (StoreMigration::Result{newDirectory(), StoreMigration::Outcome::migrated(), 1}));
}

TEST_F(StoreMigrationTest, ANameThatIsNotOneComponentMigratesNothing) {
    makeLegacyStore();
    // Joined to the support path, these would name the folder itself, its parent, a sibling of it,
    // or a nested path, none of them a single entry inside it.
    for (const std::string name : {"", ".", "..", "../elsewhere", "a/b"}) {
        SCOPED_TRACE(name);
        const auto result = StoreMigration::run(
            support(), name, StoreMigration::Operations::live(files), std::nullopt, files);
        EXPECT_EQ(result.outcome, StoreMigration::Outcome::nothingToMigrate());
        EXPECT_EQ(result.removedLeftovers, 0);
    }
    EXPECT_EQ(entriesStartingWith("com.quillhaven.velmora").size(), 0u);
    EXPECT_FALSE(fs::exists(support().parent_path() / "elsewhere"));
}

TEST_F(StoreMigrationTest, RemovingTheMarkerFailsWhenItIsMissing) {
    fs::create_directories(newDirectory());
    write(newDirectory() / StoreMigration::markerFileName, "");

    StoreMigration::removeLoginItemResetMarker(newDirectory(), files);
    EXPECT_FALSE(fs::exists(newDirectory() / StoreMigration::markerFileName));

    try {
        StoreMigration::removeLoginItemResetMarker(newDirectory(), files);
        // FAIL() records the failure and returns rather than throwing, so the handler below cannot
        // swallow it.
        FAIL() << "removing a missing marker succeeded";
    } catch (const base::SystemError& error) {
        EXPECT_TRUE(error.isPosix(ENOENT));
    }
}

// The shortcut's recorded value, kept by the user-defaults files of both domains.
class ShortcutCopyTest : public StoreMigrationTest {
protected:
    fs::path defaultsFolder() const { return support() / "defaults"; }

    // Base class members are built first, so `files` and `folder` are ready here. `defaults` uses
    // `standard` and must stay declared after it.
    FileUserDefaults legacy{files, defaultsFolder(), std::string(StoreMigration::legacyName)};
    FileUserDefaults standard{files, defaultsFolder(), "com.quillhaven.velmora"};
    // `legacy` is not handed over: what a test sets there reaches the migration through the
    // defaults folder that both domains share.
    std::optional<StoreMigration::Defaults> defaults = StoreMigration::Defaults::live(
        "com.quillhaven.velmora", standard, std::string(kShortcutKey));
};

TEST_F(ShortcutCopyTest, CopiesTheRecordedShortcutDuringAMigration) {
    // An object rather than a string, so the final comparison shows that a structured value
    // arrives whole.
    const base::Json recorded = {{"carbonKeyCode", 49}, {"carbonModifiers", 768}};
    legacy.set(kShortcutKey, recorded);
    legacy.set("unrelated", true);
    makeLegacyStore();
    ASSERT_TRUE(defaults.has_value());

    EXPECT_EQ(run(defaults).outcome, StoreMigration::Outcome::migrated());

    EXPECT_EQ(standard.value(kShortcutKey), recorded);
    EXPECT_FALSE(standard.value("unrelated").has_value());
}

// Each round spoils one domain's file, first the current one and then the legacy one. The store
// must still migrate, and the spoiled file must keep its exact bytes.
TEST_F(ShortcutCopyTest, UnusableDefaultsFilesDoNotStopTheMigration) {
    const std::string overflow = fixtures::bytesOf("layout-number-overflow.json");
    for (const char* domain : {"com.quillhaven.velmora.json", "dev.moravin.palisor.json"}) {
        SCOPED_TRACE(domain);
        // A new directory left from the first round would turn the second outcome into
        // newDirectoryExists.
        fs::remove_all(newDirectory());
        fs::remove_all(defaultsFolder());
        legacy.set(kShortcutKey, "old");
        // Must come after the set() above, which would otherwise write to a file that is already
        // unusable.
        write(defaultsFolder() / domain, overflow);
        makeLegacyStore();

        // Declared outside the macro so that the outcome can still be checked after
        // EXPECT_NO_THROW.
        StoreMigration::Result result;
        EXPECT_NO_THROW(result = run(defaults));
        EXPECT_EQ(result.outcome, StoreMigration::Outcome::migrated());
        EXPECT_EQ(read(defaultsFolder() / domain), overflow);
        // Lets makeLegacyStore() create its symlink again in the next round.
        fs::remove_all(legacyDirectory());
    }
}

// The return value tells whether a copy took place. A shortcut already set in the current domain
// wins, so "mine" is not replaced by "old".
TEST_F(ShortcutCopyTest, CopiesOnlyWhenTheCurrentDomainHasNoShortcut) {
    EXPECT_FALSE(defaults->copyShortcutIfNeeded()); // no legacy settings at all
    legacy.set("unrelated", 1);
    EXPECT_FALSE(defaults->copyShortcutIfNeeded()); // legacy settings without the key

    legacy.set(kShortcutKey, "old");
    standard.set(kShortcutKey, "mine");
    EXPECT_FALSE(defaults->copyShortcutIfNeeded());
    EXPECT_EQ(standard.value(kShortcutKey), "mine");

    // A third domain with no settings of its own shows the successful copy, while `standard` keeps
    // its value.
    FileUserDefaults fresh{files, defaultsFolder(), "org.example.fresh"};
    const auto freshDefaults =
        StoreMigration::Defaults::live("org.example.fresh", fresh, std::string(kShortcutKey));
    EXPECT_TRUE(freshDefaults->copyShortcutIfNeeded());
    EXPECT_EQ(fresh.value(kShortcutKey), "old");

    // Without a name for the current domain there are no Defaults at all, so a run given this
    // result copies no shortcut.
    EXPECT_FALSE(StoreMigration::Defaults::live(std::nullopt, standard, std::string(kShortcutKey))
                     .has_value());
}

} // namespace
} // namespace velmora::storage
