/*
 * Runs the trash on real files below a temporary home, first directly and then through the
 * application recycler. The fixture redirects HOME before a test builds its trash and puts it back
 * afterwards, so homeTrashDirectory() without arguments lands in the temporary folder. A stopped
 * clock and the UTC zone make the records predictable to the last character. A failing rename
 * comes from a wrapper around the live file system.
 */
#include "live/FreedesktopTrash.h"

#include "base/FaultInjectingFileSystem.h"
#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/SystemError.h"
#include "base/TemporaryDirectory.h"
#include "core/model/LauncherError.h"
#include "features/recycling/WorkspaceApplicationRecycler.h"
#include "live/LinuxTesting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace velmora::live {
namespace {

namespace fs = std::filesystem;
using testing::readFile;

// A wall clock stopped at 2026-03-14 09:30:05 UTC.
class StoppedClock final : public base::WallClock {
public:
    // The paths test passes the same number to trashInfo(), and the expected deletion dates in
    // both tests depend on it.
    base::WallTime now() const override { return base::WallTime(std::chrono::seconds(1773480605)); }
};

// Points HOME at a temporary folder for the life of the test, with no XDG_DATA_HOME.
class TemporaryHome {
public:
    // Both values are saved before either variable changes. folder_ is declared first and
    // therefore exists by now.
    TemporaryHome() {
        save("HOME", home_);
        save("XDG_DATA_HOME", dataHome_);
        ::setenv("HOME", folder_.path().c_str(), 1);
        ::unsetenv("XDG_DATA_HOME");
    }
    // Runs before the members are destroyed, so HOME stops naming the temporary folder before that
    // folder goes away.
    ~TemporaryHome() {
        restore("HOME", home_);
        restore("XDG_DATA_HOME", dataHome_);
    }
    const fs::path& path() const { return folder_.path(); }

private:
    static void save(const char* name, std::optional<std::string>& into) {
        // An unset variable leaves the optional empty, which lets restore() unset it again where
        // an empty string would be a different state. The text is copied because a later setenv()
        // may invalidate the pointer.
        if (const char* value = std::getenv(name)) {
            into = value;
        }
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    base::TemporaryDirectory folder_;
    std::optional<std::string> home_;
    std::optional<std::string> dataHome_;
};

// Masks off the file type and keeps the permission, set-id and sticky bits: 040700 for a private
// folder becomes 0700. The zeroed struct makes a failed stat() read as 0, which no expectation
// here accepts.
unsigned modeOf(const fs::path& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

class FreedesktopTrashTest : public ::testing::Test {
protected:
    // Can be called again with the same name once the earlier bundle has been moved away; the
    // naming test relies on this.
    fs::path makeItem(const std::string& name) {
        const fs::path item = home.path() / "Applications" / name;
        testing::makeBundle(item, "run", "#!/bin/sh\n");
        return item;
    }
    // Dereferences the optional unchecked, which relies on home having pointed HOME at an absolute
    // path already.
    FreedesktopTrash makeTrash(base::FileSystem& fileSystem) {
        return FreedesktopTrash(fileSystem, clock, base::TimeZone::utc(),
                                *FreedesktopTrash::homeTrashDirectory());
    }

    TemporaryHome home;
    base::LiveFileSystem live;
    StoppedClock clock;
};

TEST(FreedesktopTrashPathsTest, HomeTrashFollowsXdgDataHome) {
    using Trash = FreedesktopTrash;
    // The first argument is the value of XDG_DATA_HOME and the second that of HOME.
    EXPECT_EQ(Trash::homeTrashDirectory(std::string("/data"), std::string("/home/me")),
              fs::path("/data/Trash"));
    EXPECT_EQ(Trash::homeTrashDirectory(std::nullopt, std::string("/home/me")),
              fs::path("/home/me/.local/share/Trash"));
    // A relative or empty XDG_DATA_HOME is not a location.
    EXPECT_EQ(Trash::homeTrashDirectory(std::string("rel/data"), std::string("/home/me")),
              fs::path("/home/me/.local/share/Trash"));
    EXPECT_EQ(Trash::homeTrashDirectory(std::string(""), std::string("/home/me")),
              fs::path("/home/me/.local/share/Trash"));
    // With no usable data folder and a relative home there is nowhere to put the trash, and the
    // result is empty instead of a guess.
    EXPECT_FALSE(Trash::homeTrashDirectory(std::nullopt, std::string("relative")).has_value());

    // The number is the attempt: 1 keeps the name, and later ones go in front of the extension, so
    // attempt 3 for Foo.app is "Foo 3.app".
    EXPECT_EQ(Trash::candidateName("Foo.app", 1), "Foo.app");
    EXPECT_EQ(Trash::candidateName("Foo.app", 3), "Foo 3.app");
    EXPECT_EQ(Trash::candidateName("Foo", 2), "Foo 2");
    // A literal percent sign becomes %25, as it would otherwise read as the start of an escape.
    // Slashes stay as they are.
    EXPECT_EQ(Trash::trashInfo("/Apps/My App%.app",
                               base::WallTime(std::chrono::seconds(1773480605)),
                               base::TimeZone::utc()),
              "[Trash Info]\nPath=/Apps/My%20App%25.app\nDeletionDate=2026-03-14T09:30:05\n");
}

TEST_F(FreedesktopTrashTest, MovesItemsIntoTheHomeTrashWithTheirRecords) {
    auto trash = makeTrash(live);
    const fs::path first = makeItem("Foo.app");
    const auto moved = trash.trash({first});
    const fs::path files = home.path() / ".local/share/Trash/files";
    const fs::path info = home.path() / ".local/share/Trash/info";
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved.at(first), files / "Foo.app");
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(fs::is_directory(files / "Foo.app" / "Contents"));
    EXPECT_EQ(readFile(info / "Foo.app.trashinfo"),
              "[Trash Info]\nPath=" + first.string() + "\nDeletionDate=2026-03-14T09:30:05\n");
    // The home starts out empty, so these three folders were made by the trash itself and have to
    // be closed to other users.
    for (const fs::path& folder : {files.parent_path(), files, info}) {
        EXPECT_EQ(modeOf(folder), 0700u) << folder;
    }

    // A second item of the same name gets the next free name.
    const fs::path second = makeItem("Foo.app");
    EXPECT_EQ(trash.trash({second}).at(second), files / "Foo 2.app");
    EXPECT_TRUE(fs::exists(info / "Foo 2.app.trashinfo"));
    // A stray record also keeps its name taken.
    std::ofstream(info / "Foo 3.app.trashinfo") << "";
    // Foo.app and Foo 2.app are taken by moved items and Foo 3.app by its record alone, so the
    // fourth candidate is the first free one.
    const fs::path third = makeItem("Foo.app");
    EXPECT_EQ(trash.trash({third}).at(third), files / "Foo 4.app");
}

TEST_F(FreedesktopTrashTest, AFailedMoveLeavesNoRecordAndReportsTheError) {
    base::FaultInjectingFileSystem faulty(live);
    auto trash = makeTrash(faulty);
    const fs::path item = makeItem("Foo.app");
    // EXDEV is what a rename across file systems gives. Here it hits after the trash folders
    // exist, the point at which a record could be left behind.
    faulty.injectFailure(base::FaultInjectingFileSystem::Operation::renameExclusive, std::nullopt,
                         base::SystemError::fromErrno(EXDEV));
    try {
        trash.trash({item});
        // FAIL() leaves the test at once, so the checks below run only after the expected
        // exception.
        FAIL() << "a failed rename was reported as success";
    } catch (const base::SystemError& error) {
        EXPECT_TRUE(error.isPosix(EXDEV));
    }
    EXPECT_TRUE(fs::exists(item));
    EXPECT_TRUE(fs::is_empty(trash.infoDirectory()));
    EXPECT_TRUE(fs::is_empty(trash.filesDirectory()));

    // Something other than a folder where the files folder belongs is refused.
    fs::remove(trash.filesDirectory());
    std::ofstream(trash.filesDirectory()) << "";
    EXPECT_THROW(makeTrash(live).trash({item}), base::SystemError);
    EXPECT_TRUE(fs::exists(item));
}

TEST_F(FreedesktopTrashTest, TheRecyclerMovesASampleApplicationIntoTheHomeTrash) {
    auto trash = makeTrash(live);
    base::ManualExecutor executor;
    // Wraps the synchronous trash in a task, as the recycler expects. The items are taken by
    // value, so they live in the coroutine's frame and not in the caller's.
    recycling::WorkspaceApplicationRecycler recycler(
        [&trash](std::vector<fs::path> items) -> base::Task<std::map<fs::path, fs::path>> {
            co_return trash.trash(items);
        },
        {}, nullptr, std::string("com.quillhaven.velmora"), "/opt/Velmora.app", executor,
        ::getuid());
    const fs::path bundle = makeItem("Sample.app");
    core::AppRecord app;
    app.id = "bundle:com.example.sample";
    app.bundleID = "com.example.sample";
    app.url = bundle;

    ASSERT_TRUE(recycler.eligibility(app, false).isEligible());
    // A bundle that changes after the check stays where it is.
    const timespec later[2] = {{1800000000, 7}, {1800000000, 7}};
    ASSERT_EQ(::utimensat(AT_FDCWD, bundle.c_str(), later, 0), 0);
    EXPECT_THROW(base::runToCompletion(executor, recycler.recycle(app, true)), core::LauncherError);
    EXPECT_TRUE(fs::exists(bundle));
    EXPECT_FALSE(fs::exists(trash.filesDirectory() / "Sample.app"));

    // The check is made again because the touched bundle no longer matches what the first one saw.
    ASSERT_TRUE(recycler.eligibility(app, false).isEligible());
    base::runToCompletion(executor, recycler.recycle(app, true));
    EXPECT_FALSE(fs::exists(bundle));
    EXPECT_TRUE(fs::is_directory(home.path() / ".local/share/Trash/files/Sample.app"));
    EXPECT_TRUE(fs::exists(home.path() / ".local/share/Trash/info/Sample.app.trashinfo"));
}

} // namespace
} // namespace velmora::live
