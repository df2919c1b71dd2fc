/*
 * Drives moves to the Trash against a temporary folder, with a fake runner in place of the
 * privileged program. A move starts on the `main` executor, which the fixture runs in turn with
 * `worker` until the task is done; the result is a path or a LauncherError, whose text the tests
 * compare. The fake can fail, report a status, change folders just before the move or run the real
 * helper, so the checks made before and after the program runs can be tested apart. The last test
 * covers the routes that do not use the runner.
 */
#include "live/AdministratorTrash.h"

#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/SystemError.h"
#include "base/TemporaryDirectory.h"
#include "core/model/LauncherError.h"
#include "live/LinuxTesting.h"
#include "live/SpawnedProcessRunner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace velmora::live {
namespace {

namespace fs = std::filesystem;
using core::LauncherError;

// Keeps the time at the epoch, so that nothing the trash derives from the clock varies between
// runs.
class StoppedClock final : public base::WallClock {
public:
    base::WallTime now() const override { return base::WallTime(std::chrono::seconds(0)); }
};

// Records the argument lists it is given and answers what the test decides; `move` performs
// the move itself, standing in for the privileged program, unless `helper` runs the real one
// (without pkexec). `beforeRun` is what another process does after the checks.
class FakeRunner final : public ProcessRunning {
public:
    // Only a reference is kept, so the executor must outlive the runner.
    explicit FakeRunner(base::Executor& worker) : worker_(worker) {}
    int run(const std::vector<std::string>& arguments) override {
        // Recorded before anything can throw, so a failed start still counts as a call.
        calls.push_back(arguments);
        ranOnWorker = worker_.isCurrent();
        // Runs ahead of all outcomes, so the folders are already changed when the move or the
        // helper starts.
        if (beforeRun) {
            beforeRun();
        }
        if (failToStart) {
            throw base::SystemError::fromErrno(ENOENT);
        }
        if (helper) {
            // Dropping the first argument, pkexec, leaves the helper's path as the program to
            // start. Its own exit status is returned, so `status` and `move` have no effect here.
            return SpawnedProcessRunner().run({arguments.begin() + 1, arguments.end()});
        }
        if (move) {
            // Argument 2 is the bundle's path and argument 5 its destination in the Trash. The
            // rename follows links in the parent folders, which the test with the swapped folder
            // relies on.
            fs::rename(arguments[2], arguments[5]);
        }
        // Returned whether or not a move took place, so a test can combine status 0 with a bundle
        // that never moved.
        return status;
    }
    std::vector<std::vector<std::string>> calls;
    bool ranOnWorker = false;
    bool failToStart = false;
    bool move = true;
    bool helper = false;
    int status = 0;
    std::function<void()> beforeRun;

private:
    base::Executor& worker_;
};

class AdministratorTrashTest : public ::testing::Test {
protected:
    fs::path makeApp(const std::string& name) {
        const fs::path bundle = applications / name;
        testing::makeBundle(bundle, "run", "#!/bin/sh\n");
        return bundle;
    }
    fs::path move(const fs::path& url,
                  AdministratorTrash::Route route = AdministratorTrash::Route::privileged,
                  std::optional<fs::path> trashDirectory = std::nullopt) {
        auto handle = base::startTask(
            main, administrator.move(url, route, trashDirectory.value_or(trash.filesDirectory())));
        // The task passes between the two executors, so they take turns. The limit of 100 rounds
        // makes a stuck task fail the test instead of hanging it.
        for (int i = 0; i < 100 && !handle.isDone(); ++i) {
            main.runUntilIdle();
            worker.runUntilIdle();
        }
        EXPECT_TRUE(handle.isDone());
        return handle.takeResult();
    }
    // Gives the error's text, or "moved" if nothing was thrown. Other kinds of exception are not
    // caught and fail the test.
    std::string failureOf(const fs::path& url, std::optional<fs::path> trashDirectory = {}) {
        try {
            move(url, AdministratorTrash::Route::privileged, trashDirectory);
        } catch (const LauncherError& error) {
            return error.displayName();
        }
        return "moved";
    }

    // Members are initialized in this order and destroyed in reverse. The folder comes first
    // because the paths below derive from it, and `administrator` comes last because it is built
    // from nearly all the others.
    base::TemporaryDirectory folder;
    fs::path applications = folder.path() / "Applications";
    base::LiveFileSystem live;
    StoppedClock clock;
    FreedesktopTrash trash{live, clock, base::TimeZone::utc(), folder.path() / "home/Trash"};
    base::ManualExecutor main;
    base::ManualExecutor worker;
    // Shared with `administrator`, so a test can still set the switches and read the calls after
    // handing the runner over.
    std::shared_ptr<FakeRunner> runner = std::make_shared<FakeRunner>(worker);
    AdministratorTrash administrator{
        main,
        worker,
        runner,
        trash,
        [this](std::vector<fs::path> items) -> base::Task<std::map<fs::path, fs::path>> {
            // Handles the routes that need no privileges. `items` is a parameter by value and so
            // lives in the coroutine's frame, while the captured `this` lives in the lambda
            // object.
            co_return trash.trash(items);
        },
        {applications},
        ::getuid(),
        VELMORA_TRASH_HELPER};
};

TEST_F(AdministratorTrashTest, RunsOneFixedMoveThroughPkexecOnTheWorkerAndChecksIt) {
    // Quotes, a backslash and blanks must reach the program unchanged inside a single argument,
    // with no shell quoting added.
    const fs::path bundle = makeApp("It's \"Odd\" \\ Name.app");
    const fs::path moved = move(bundle);
    const fs::path expected = trash.filesDirectory() / bundle.filename();
    EXPECT_EQ(moved, expected);
    ASSERT_EQ(runner->calls.size(), 1u);
    // A rename within one file system keeps the device and inode numbers, so those read here after
    // the move must equal the ones passed before it.
    struct stat identity {};
    ASSERT_EQ(::lstat(expected.c_str(), &identity), 0);
    // The order is pkexec, helper, source, device, inode, destination and application folder. Only
    // the parent folders are resolved to their real paths; the bundle's own name is appended as it
    // is.
    EXPECT_EQ(runner->calls[0],
              (std::vector<std::string>{
                  "/usr/bin/pkexec", VELMORA_TRASH_HELPER,
                  fs::canonical(applications).string() + "/" + bundle.filename().string(),
                  std::to_string(identity.st_dev), std::to_string(identity.st_ino),
                  fs::canonical(trash.filesDirectory()).string() + "/" + bundle.filename().string(),
                  fs::canonical(applications).string()}));
    EXPECT_TRUE(runner->ranOnWorker);
    EXPECT_TRUE(fs::is_directory(expected));
    EXPECT_TRUE(fs::exists(trash.infoDirectory() / (bundle.filename().string() + ".trashinfo")));
}

TEST_F(AdministratorTrashTest, TakesTheNextFreeName) {
    // The names are taken by folders that have no record in the info directory, so the files
    // themselves must be looked at. The number goes before the extension.
    fs::create_directories(trash.filesDirectory() / "Foo.app");
    fs::create_directories(trash.filesDirectory() / "Foo 2.app");
    EXPECT_EQ(move(makeApp("Foo.app")), trash.filesDirectory() / "Foo 3.app");
}

TEST_F(AdministratorTrashTest, OutcomesOfThePrivilegedProgram) {
    const fs::path bundle = makeApp("Foo.app");
    struct Case {
        int status;
        bool moves;
        bool failsToStart;
        std::string result;
    };
    // Status 126 reads as a cancellation and 3 to 6 have texts of their own, while others such as
    // 1 and 127 are shown as numbers. In the last case the runner throws, so its status 0 is never
    // returned.
    const Case cases[] = {
        {126, false, false, "Deletion cancelled"},
        {127, false, false, "Move to Trash failed: the system refused the move (127)"},
        {1, false, false, "Move to Trash failed: the system refused the move (1)"},
        {3, false, false, "Move to Trash failed: the application folder is not safe to use"},
        {4, false, false, "Move to Trash failed: the Trash folder is not safe to use"},
        {5, false, false, "Move to Trash failed: the application changed before it could be moved"},
        {6, false, false, "Move to Trash failed: its name in the Trash was taken meanwhile"},
        // A success that moved nothing is not believed.
        {0, false, false, "Move to Trash failed: the application is still in place"},
        {0, false, true, "Move to Trash failed: the system request could not be prepared"},
    };
    for (const auto& c : cases) {
        // All three switches are set in each round, so nothing carries over from the case before.
        runner->status = c.status;
        runner->move = c.moves;
        runner->failToStart = c.failsToStart;
        EXPECT_EQ(failureOf(bundle), c.result);
        // The cases share one bundle, so each of them must leave it in place for the next.
        EXPECT_TRUE(fs::exists(bundle));
        // The record of a move that did not happen is taken back.
        EXPECT_TRUE(fs::is_empty(trash.infoDirectory())) << c.result;
    }
}

TEST_F(AdministratorTrashTest, RefusesSourcesAndTrashesOutsideTheRules) {
    const fs::path elsewhere = folder.path() / "Downloads" / "Foo.app";
    testing::makeBundle(elsewhere, "run", "#!/bin/sh\n");
    fs::create_directories(applications);
    // The link lies in the application folder but its target does not, and the expected answer
    // follows the target.
    fs::create_symlink(elsewhere, applications / "Linked.app");
    const fs::path notABundle = applications / "Folder";
    fs::create_directories(notABundle);
    const fs::path file = applications / "File.app";
    std::ofstream(file) << "";
    const fs::path good = makeApp("Good.app");

    const std::string notInFolder =
        "Move to Trash failed: the application is not in an application folder";
    const std::string notBundle = "Move to Trash failed: the application is not a bundle in place";
    EXPECT_EQ(failureOf(elsewhere), notInFolder);
    EXPECT_EQ(failureOf(applications / "Linked.app"), notInFolder);
    // The path begins with the application folder but leaves it again through "..", so comparing
    // prefixes of the text would not be enough to refuse it.
    EXPECT_EQ(failureOf(applications / ".." / "Downloads" / "Foo.app"), notInFolder);
    // These three lie in the right folder but fail as bundles: a folder without the .app
    // extension, a plain file with it, and a path where nothing exists.
    EXPECT_EQ(failureOf(notABundle), notBundle);
    EXPECT_EQ(failureOf(file), notBundle);
    EXPECT_EQ(failureOf(applications / "Gone.app"), notBundle);

    const std::string unsafe = "Move to Trash failed: the Trash folder is not safe to use";
    // The bundle is acceptable here; only the target differs from the trash's own files folder.
    EXPECT_EQ(failureOf(good, folder.path()), unsafe);
    // A trash that is a link to another place is not the user's own trash.
    fs::create_directories(folder.path() / "other/files");
    fs::create_directories(folder.path() / "other/info");
    FreedesktopTrash linkedTrash{live, clock, base::TimeZone::utc(), folder.path() / "linked"};
    fs::create_symlink(folder.path() / "other", folder.path() / "linked");
    // The callback is left empty because the privileged route does not need it.
    AdministratorTrash viaLink{main, worker,         runner,     linkedTrash,
                               {},   {applications}, ::getuid(), VELMORA_TRASH_HELPER};
    auto handle = base::startTask(main, viaLink.move(good, AdministratorTrash::Route::privileged,
                                                     linkedTrash.filesDirectory()));
    // Running `main` alone is enough: the refusal comes before any work is handed to `worker`.
    main.runUntilIdle();
    ASSERT_TRUE(handle.isDone());
    EXPECT_THROW(handle.result(), LauncherError);
    // A trash that belongs to someone else is refused too.
    AdministratorTrash otherUser{main, worker,         runner,         trash,
                                 {},   {applications}, ::getuid() + 1, VELMORA_TRASH_HELPER};
    auto second = base::startTask(
        main, otherUser.move(good, AdministratorTrash::Route::privileged, trash.filesDirectory()));
    main.runUntilIdle();
    EXPECT_THROW(second.result(), LauncherError);

    // Covers all the attempts above: none of them may get as far as starting the program.
    EXPECT_TRUE(runner->calls.empty());
    EXPECT_TRUE(fs::exists(good));
}

TEST_F(AdministratorTrashTest, TheResultIsCheckedByRealPathInsideTheRealTrash) {
    // Another folder put in the Trash under the name, the bundle taken elsewhere.
    const fs::path first = makeApp("First.app");
    runner->move = false;
    // Afterwards the source is gone, a folder of the expected name is in the Trash and the status
    // is 0. Only comparing the folder's identity with the bundle's can tell that this is not the
    // moved application.
    runner->beforeRun = [&] {
        fs::rename(first, folder.path() / "First.app");
        fs::create_directories(trash.filesDirectory() / "First.app");
    };
    EXPECT_EQ(failureOf(first),
              "Move to Trash failed: the system did not move the application to the Trash");

    // The Trash's files folder swapped for a link after the checks: the move lands elsewhere.
    const fs::path second = makeApp("Second.app");
    const fs::path elsewhere = folder.path() / "elsewhere";
    fs::create_directories(elsewhere);
    runner->move = true;
    // The destination path now leads through the link, so the rename succeeds but puts the bundle
    // in `elsewhere`. The path looks right as text, and only its real location gives it away.
    runner->beforeRun = [&] {
        fs::rename(trash.filesDirectory(), folder.path() / "old-files");
        fs::create_directory_symlink(elsewhere, trash.filesDirectory());
    };
    EXPECT_EQ(failureOf(second),
              "Move to Trash failed: the system did not move the application to the Trash");
    // Shows that the bundle really did move, so the error comes from checking the result and not
    // from a failed rename. The record in the info directory is withdrawn all the same.
    EXPECT_TRUE(fs::exists(elsewhere / "Second.app"));
    EXPECT_FALSE(fs::exists(trash.infoDirectory() / "Second.app.trashinfo"));
}

// The route with the real helper, run without pkexec on folders this user owns.
TEST_F(AdministratorTrashTest, TheHelperMovesTheBundleAndRefusesFoldersSwappedAfterTheChecks) {
    runner->helper = true;
    const fs::path bundle = makeApp("Moved.app");
    EXPECT_EQ(move(bundle), trash.filesDirectory() / "Moved.app");
    EXPECT_FALSE(fs::exists(bundle));

    const fs::path elsewhere = folder.path() / "elsewhere";
    fs::create_directories(elsewhere);
    const fs::path kept = makeApp("Kept.app");
    // Set only after the first move, which therefore runs with the folders untouched.
    runner->beforeRun = [&] {
        fs::rename(trash.filesDirectory(), folder.path() / "old-files");
        fs::create_directory_symlink(elsewhere, trash.filesDirectory());
    };
    // This is the text for status 4 in the table of outcomes, here returned by the helper itself.
    // Unlike with the fake move, the bundle stays where it was and nothing lands behind the link.
    EXPECT_EQ(failureOf(kept), "Move to Trash failed: the Trash folder is not safe to use");
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_FALSE(fs::exists(trash.infoDirectory() / "Kept.app.trashinfo"));
    // Removes only the link, not the folder it points to. The real files folder must be back
    // before the next part, or that part would fail because of the Trash and not the application
    // folder.
    fs::remove(trash.filesDirectory());
    fs::rename(folder.path() / "old-files", trash.filesDirectory());

    // The application folder swapped for a link to a folder with an unrelated bundle of the name.
    const fs::path unrelated = folder.path() / "other" / "Kept.app";
    fs::create_directories(unrelated);
    // The source path now leads to the unrelated bundle of the same name, while the real one lies
    // under "old-applications". The helper must answer with status 3 and leave the unrelated
    // bundle alone.
    runner->beforeRun = [&] {
        fs::rename(applications, folder.path() / "old-applications");
        fs::create_directory_symlink(unrelated.parent_path(), applications);
    };
    EXPECT_EQ(failureOf(kept), "Move to Trash failed: the application folder is not safe to use");
    EXPECT_TRUE(fs::exists(unrelated));
    EXPECT_FALSE(fs::exists(trash.filesDirectory() / "Kept.app"));
    EXPECT_FALSE(fs::exists(trash.infoDirectory() / "Kept.app.trashinfo"));
}

TEST_F(AdministratorTrashTest, TheWorkspaceAndFinderRoutesUseTheUsersTrash) {
    const fs::path first = makeApp("One.app");
    EXPECT_EQ(move(first, AdministratorTrash::Route::workspace),
              trash.filesDirectory() / "One.app");
    const fs::path second = makeApp("Two.app");
    EXPECT_EQ(move(second, AdministratorTrash::Route::finder), trash.filesDirectory() / "Two.app");
    // Both routes go through the fixture's callback, so the privileged program is never started.
    EXPECT_TRUE(runner->calls.empty());
}

} // namespace
} // namespace velmora::live
