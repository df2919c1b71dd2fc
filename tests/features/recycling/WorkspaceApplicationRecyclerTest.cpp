/*
 * Exercises deletion of applications against real bundle folders in a temporary directory, with
 * the two operations that would move them replaced by recording lambdas. An eligibility query
 * applies the refusal rules and remembers a signature of the bundle. Recycling checks again with a
 * fresh running list, compares the signature, picks a route by the owner of the bundle and awaits
 * the matching operation. The fixture's flags and stored exceptions make those operations fail,
 * and failures are expected back as LauncherError. Time is a manual clock, so the age of the
 * cached running list is under the control of the test.
 */
#include "features/recycling/WorkspaceApplicationRecycler.h"

#include "base/ManualExecutor.h"
#include "base/SystemError.h"
#include "base/TemporaryDirectory.h"
#include "core/model/LauncherError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>

namespace velmora::recycling {
namespace {

namespace fs = std::filesystem;
using core::AppRecord;
using core::LauncherError;
using Recycler = WorkspaceApplicationRecycler;

// Counts the queries, which shows whether the recycler asked again or used its cached list. The
// counter is mutable because the query is const.
class FakeRunning final : public RunningApplicationsProviding {
public:
    RunningApps runningApplications() const override {
        ++calls;
        return apps;
    }
    RunningApps apps;
    mutable int calls = 0;
};

// Sets access and modification time to the same value through utimensat, which takes nanoseconds.
// The signature tests need that precision, and so a temporary folder on a file system that stores
// it.
void setModificationTime(const fs::path& path, long seconds, long nanoseconds) {
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class RecyclerTest : public ::testing::Test {
protected:
    // Can be called again for the same name: existing folders are kept and the property list is
    // written anew. The tests use this to put a fresh bundle where one was removed.
    fs::path makeBundle(const std::string& name) {
        const fs::path bundle = folder.path() / "Applications" / name;
        fs::create_directories(bundle / "Contents");
        std::ofstream(bundle / "Contents" / "Info.plist") << "<plist/>";
        return bundle;
    }

    AppRecord record(const fs::path& bundle, std::optional<std::string> bundleID = {}) {
        AppRecord app;
        // The id has to be built before the next line moves the bundle identifier away. Without an
        // identifier the path takes its place, as in "path:" followed by the bundle's path.
        app.id = bundleID ? "bundle:" + *bundleID : "path:" + bundle.string();
        app.bundleID = std::move(bundleID);
        app.url = bundle;
        app.sourceURL = bundle;
        app.displayName = bundle.stem().string();
        return app;
    }

    // The user decides the route. Passing getuid() matches the owner of the bundles made here,
    // while getuid() + 1 makes them look like another user's without changing any file.
    Recycler makeRecycler(uid_t user) {
        return Recycler(
            [this](std::vector<fs::path> items) -> base::Task<std::map<fs::path, fs::path>> {
                // Recorded before any failure is thrown, so the list shows attempts and not just
                // successes. Nothing is moved on disk, which lets a test recycle the same bundle
                // again.
                trashed.insert(trashed.end(), items.begin(), items.end());
                if (trashFailure) {
                    std::rethrow_exception(trashFailure);
                }
                std::map<fs::path, fs::path> moved;
                if (trashReportsMove) {
                    for (const auto& item : items) {
                        moved.emplace(item, "/trash" / item.filename());
                    }
                }
                // An empty map without an exception stands for an operation that finished but
                // moved nothing.
                co_return moved;
            },
            [this](fs::path item) -> base::Task<fs::path> {
                administered.push_back(item);
                if (administratorFailure) {
                    std::rethrow_exception(administratorFailure);
                }
                co_return "/trash" / item.filename();
            },
            running, std::string("com.quillhaven.velmora"), own, clock, user);
    }

    void recycle(Recycler& recycler, const AppRecord& app, bool confirmed = true) {
        // Drives the coroutine on the manual clock until it is done. Its exceptions surface here,
        // which is what the try blocks in the tests depend on.
        base::runToCompletion(clock, recycler.recycle(app, confirmed));
    }

    // Must stay ahead of the own bundle below, whose initializer calls makeBundle and so needs the
    // folder to exist already.
    base::TemporaryDirectory folder;
    base::ManualExecutor clock{100.0};
    std::shared_ptr<FakeRunning> running = std::make_shared<FakeRunning>();
    fs::path own = makeBundle("Velmora.app");
    std::vector<fs::path> trashed;
    std::vector<fs::path> administered;
    std::exception_ptr trashFailure;
    std::exception_ptr administratorFailure;
    bool trashReportsMove = true;
};

TEST_F(RecyclerTest, EligibilityRulesInOrder) {
    auto recycler = makeRecycler(::getuid());
    const fs::path notes = makeBundle("Notes.app");
    const fs::path busy = makeBundle("Busy.app");
    fs::create_symlink(busy, folder.path() / "BusyLink.app");
    running->apps.bundleIDs = {"com.example.running"};
    // A running list that names the bundle through a link still matches its real path.
    running->apps.urls = {folder.path() / "BusyLink.app"};

    auto system = record(notes);
    system.isSystem = true;
    auto linked = record(notes);
    linked.isSymbolicLink = true;
    // Spells the own bundle with an extra "." and a trailing slash. A plain text comparison would
    // miss it, so the self check has to compare resolved paths.
    auto ownByPath = record(own.parent_path() / "." / "Velmora.app/");
    auto ownByID = record(notes, "com.quillhaven.velmora");

    struct Case {
        AppRecord app;
        DeletionEligibility expected;
    };
    // The system, linked and own-identifier records point at the same Notes.app that is eligible
    // further down. Their refusals can therefore come only from the flag or identifier set on the
    // record, not from anything on disk.
    const Case cases[] = {
        {system, DeletionEligibility::ineligible("system applications cannot be deleted")},
        {linked, DeletionEligibility::ineligible("linked applications cannot be deleted")},
        {ownByID, DeletionEligibility::ineligible("Velmora cannot delete itself")},
        {ownByPath, DeletionEligibility::ineligible("Velmora cannot delete itself")},
        {record(makeBundle("Other.app"), "com.example.running"),
         DeletionEligibility::ineligible("quit the application before deleting it")},
        {record(busy), DeletionEligibility::ineligible("quit the application before deleting it")},
        {record(folder.path() / "Gone.app"),
         DeletionEligibility::unknown("the application could not be read")},
        // Without a bundle identifier nothing matches by identifier.
        {record(notes), DeletionEligibility::eligible()},
        {record(notes, "com.example.notes"), DeletionEligibility::eligible()},
    };
    for (const auto& c : cases) {
        // Passing true asks for a fresh running list instead of a cached one.
        EXPECT_EQ(recycler.eligibility(c.app, true), c.expected) << c.app.url;
    }
}

TEST_F(RecyclerTest, BadgeQueriesReuseTheRunningListForUnderASecond) {
    auto recycler = makeRecycler(::getuid());
    const auto notes = record(makeBundle("Notes.app"));
    recycler.eligibility(notes, false);
    recycler.eligibility(notes, false);
    EXPECT_EQ(running->calls, 1);
    clock.advance(0.5);
    running->apps.urls = {notes.url};
    // Half a second on, the cached list is still in use, so Notes counts as not running although
    // the list now names it. A badge may be out of date like this; the forced query on the next
    // line sees the change and raises the count to 2.
    EXPECT_TRUE(recycler.eligibility(notes, false).isEligible());
    EXPECT_FALSE(recycler.eligibility(notes, true).isEligible());
    EXPECT_EQ(running->calls, 2);
    running->apps.urls.clear();
    // One second after the forced query the cached list is too old, so even an ordinary query asks
    // again. This is the third call.
    clock.advance(1.0);
    EXPECT_TRUE(recycler.eligibility(notes, false).isEligible());
    EXPECT_EQ(running->calls, 3);
}

TEST_F(RecyclerTest, SignaturesSeeNanosecondsAndReplacement) {
    const fs::path bundle = makeBundle("Notes.app");
    setModificationTime(bundle, 1700000000, 100);
    const auto first = Recycler::resourceSignature(bundle);
    ASSERT_TRUE(first && first->infoPlistModificationDate);
    // One nanosecond later than before: a signature cut to seconds or microseconds would not
    // notice the change.
    setModificationTime(bundle, 1700000000, 101);
    EXPECT_NE(Recycler::resourceSignature(bundle), first);
    setModificationTime(bundle, 1700000000, 100);
    // Putting the time back restores equality. The signature thus depends on what the bundle looks
    // like now, not on how often it was touched.
    EXPECT_EQ(Recycler::resourceSignature(bundle), first);

    fs::remove(bundle / "Contents" / "Info.plist");
    // A missing property list leaves a signature without that date, while a missing bundle gives
    // no signature at all. Callers have to keep the two apart.
    const auto withoutPlist = Recycler::resourceSignature(bundle);
    ASSERT_TRUE(withoutPlist.has_value());
    EXPECT_FALSE(withoutPlist->infoPlistModificationDate.has_value());
    EXPECT_FALSE(Recycler::resourceSignature(folder.path() / "Gone.app").has_value());
}

TEST_F(RecyclerTest, RecyclesThroughTheWorkspaceRouteOnlyWhenConfirmed) {
    auto recycler = makeRecycler(::getuid());
    const auto notes = record(makeBundle("Notes.app"));
    ASSERT_TRUE(recycler.eligibility(notes, false).isEligible());
    // An unconfirmed request returns quietly: no exception reaches the test and the operation is
    // not called, even though the bundle is eligible.
    recycle(recycler, notes, false);
    EXPECT_TRUE(trashed.empty());

    EXPECT_EQ(recycler.route(notes.url), Recycler::Route::workspace);
    recycle(recycler, notes);
    EXPECT_EQ(trashed, (std::vector<fs::path>{notes.url}));
    EXPECT_TRUE(administered.empty());
}

TEST_F(RecyclerTest, ABundleThatChangedOrStartedAfterTheBadgeIsNotMoved) {
    auto recycler = makeRecycler(::getuid());
    const fs::path bundle = makeBundle("Notes.app");
    const auto notes = record(bundle, "com.example.notes");

    // This query stores the signature that the recycle call below compares with. Changing the
    // property list's time between the two is what triggers the refusal.
    ASSERT_TRUE(recycler.eligibility(notes, false).isEligible());
    setModificationTime(bundle / "Contents" / "Info.plist", 1600000000, 5);
    try {
        recycle(recycler, notes);
        FAIL() << "moved a changed bundle";
    } catch (const LauncherError& error) {
        EXPECT_EQ(error, LauncherError::recycleFailed(
                             "the application changed before it could be moved to the Trash"));
    }
    // The check refreshed the signature: a retry compares against the latest state.
    recycle(recycler, notes);
    // One entry after two calls: the refused attempt stopped before it reached the trash
    // operation.
    EXPECT_EQ(trashed.size(), 1u);

    // Replaced by another copy with a new identity.
    ASSERT_TRUE(recycler.eligibility(notes, false).isEligible());
    fs::remove_all(bundle);
    // The new folder can take up the inode number freed by the removal, so that the bundle made
    // next gets a different one.
    fs::create_directories(folder.path() / "spare");
    makeBundle("Notes.app");
    EXPECT_THROW(recycle(recycler, notes), LauncherError);
    EXPECT_EQ(trashed.size(), 1u);

    // Started after the badges were drawn: the fresh list refuses it.
    ASSERT_TRUE(recycler.eligibility(notes, false).isEligible());
    // The clock has not moved since the query, so the cached list would still say that Notes is
    // not running. The refusal shows that recycling asks for a fresh list.
    running->apps.bundleIDs = {"com.example.notes"};
    try {
        recycle(recycler, notes);
        FAIL() << "moved a running application";
    } catch (const LauncherError& error) {
        EXPECT_EQ(error, LauncherError::deleteIneligible());
    }
    EXPECT_EQ(trashed.size(), 1u);
}

TEST_F(RecyclerTest, WorkspaceRouteFailures) {
    auto recycler = makeRecycler(::getuid());
    const auto notes = record(makeBundle("Notes.app"));

    // The operation reports no error but names no moved item. That must count as a failure, or the
    // user would be told that an application is gone while it is still there.
    trashReportsMove = false;
    try {
        recycle(recycler, notes);
        FAIL();
    } catch (const LauncherError& error) {
        EXPECT_EQ(error, LauncherError::recycleFailed(
                             "the system did not move the application to the Trash"));
    }
    // The lambda throws before it looks at the flag set above, so this error decides the outcome.
    // Its localized description becomes the reason in the LauncherError.
    trashFailure = std::make_exception_ptr(base::SystemError::fromErrno(EXDEV));
    try {
        recycle(recycler, notes);
        FAIL();
    } catch (const LauncherError& error) {
        EXPECT_EQ(error, LauncherError::recycleFailed(
                             base::SystemError::fromErrno(EXDEV).localizedDescription()));
    }
}

TEST_F(RecyclerTest, ABundleOfAnotherUserGoesThroughTheAdministratorRoute) {
    auto recycler = makeRecycler(::getuid() + 1);
    const auto notes = record(makeBundle("Notes.app"));
    EXPECT_EQ(recycler.route(notes.url), Recycler::Route::administrator);
    // A bundle that does not exist has no owner to compare with, and it falls to the administrator
    // route as well.
    EXPECT_EQ(recycler.route(folder.path() / "Gone.app"), Recycler::Route::administrator);

    // No eligibility query came first, so there is no remembered signature to compare with, and
    // the move still goes ahead.
    recycle(recycler, notes);
    EXPECT_EQ(administered, (std::vector<fs::path>{notes.url}));
    EXPECT_TRUE(trashed.empty());

    // A cancelled authorization passes through unchanged, so a caller can tell the user's own
    // choice from a failure. The runtime error below is wrapped instead, with its text as the
    // reason.
    administratorFailure = std::make_exception_ptr(LauncherError::adminAuthorizationCancelled());
    try {
        recycle(recycler, notes);
        FAIL();
    } catch (const LauncherError& error) {
        EXPECT_EQ(error, LauncherError::adminAuthorizationCancelled());
    }
    administratorFailure = std::make_exception_ptr(std::runtime_error("helper crashed"));
    try {
        recycle(recycler, notes);
        FAIL();
    } catch (const LauncherError& error) {
        EXPECT_EQ(error, LauncherError::recycleFailed("helper crashed"));
    }
}

} // namespace
} // namespace velmora::recycling
