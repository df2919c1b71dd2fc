/*
 * Drives catalog refreshes and application date refreshes by hand and checks what reaches the
 * grid. A refresh scans a temporary applications folder, reconciles the layout through the
 * coordinator and hands the snapshot to a recording view; under date order it also fetches dates.
 * The main thread, the scans and the date provider run on separate manual executors, so a test can
 * stop a refresh halfway and let reports or further refreshes overlap with it. Nothing moves until
 * a test runs or advances an executor, and the refresher must be attached and marked as
 * bootstrapped before reports count.
 */
#include "runtime/CatalogRefresher.h"

#include "base/FaultInjectingFileSystem.h"
#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/TemporaryDirectory.h"
#include "catalog/AppActivityStore.h"
#include "catalog/AppDateProviding.h"
#include "catalog/AppDistributionService.h"
#include "catalog/BundleFixture.h"
#include "catalog/CatalogService.h"
#include "coordinator/LayoutCoordinator.h"
#include "diagnostics/DiagnosticsTesting.h"
#include "runtime/CatalogView.h"
#include "storage/LayoutStore.h"
#include "storage/StoreWritePolicy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

namespace velmora::runtime {
namespace {

namespace fs = std::filesystem;
using diagnostics::DiagnosticCategory;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The grid's side: what the refreshes handed it.
class RecordingView final : public CatalogView {
public:
    // The flag is kept beside its snapshot, so tests can tell an immediate hand-over from one that
    // waits for an edit to end.
    void updateCatalog(core::CatalogSnapshot snapshot, bool immediately) override {
        catalogs.emplace_back(std::move(snapshot), immediately);
    }
    void noteFailure(const core::LauncherError& error) override { failures.push_back(error); }
    void updateAppDates(core::AppDatesByID dates) override { published.push_back(dates); }

    std::vector<std::pair<core::CatalogSnapshot, bool>> catalogs;
    std::vector<core::LauncherError> failures;
    std::vector<core::AppDatesByID> published;
};

// Dates that take as long as the test says: each request waits on `gate` and answers the date
// numbered by its request.
class GatedDates final : public catalog::AppDateProviding {
public:
    explicit GatedDates(base::ManualExecutor& gate) : gate_(gate) {}
    // The records are taken by value, so they outlive the suspension at the gate.
    base::Task<core::AppDatesByID> dates(std::vector<core::AppRecord> records) override {
        // The number is taken before waiting, so it tells the order in which requests began and
        // not the order in which they finished. Request 3 answers with 3 seconds after the epoch
        // for its records.
        const int request = ++requests;
        co_await base::resumeOn(gate_);
        core::AppDatesByID dates;
        for (const core::AppRecord& record : records) {
            dates[record.id].added = base::WallTime(std::chrono::seconds(request));
        }
        co_return dates;
    }
    int requests = 0;

private:
    base::ManualExecutor& gate_;
};

class CatalogRefresherTest : public ::testing::Test {
protected:
    // The order matters: the app exists before the first scan, and the store is loaded and made
    // writable before the coordinator saves to it. `setBootstrapped` comes last, as reports before
    // it are ignored.
    CatalogRefresherTest() {
        addApp("Atlas Maps", "com.example.atlas");
        base::runToCompletion(main, store.load());
        base::runToCompletion(main,
                              store.configureWritePolicy(storage::StoreWritePolicy::writable));
        // `isUnderDateSort` reads the fixture's field on each call, so a test can switch to date
        // order midway without attaching again.
        refresher.attach({.catalogService = &service,
                          .coordinator = &coordinator,
                          .view = &view,
                          .activityStore = &activity,
                          .dateProvider = &dates,
                          .isUnderDateSort = [this] { return dateSort; }});
        refresher.setBootstrapped();
    }

    void addApp(const std::string& name, const std::string& bundleID) {
        catalog::testing::makeBundle(folder.path() / "Applications", name + ".app",
                                     {{"CFBundleIdentifier", bundleID}, {"CFBundleName", name}});
    }
    // One refresh, run to its end.
    void refreshAndSettle() {
        auto refresh = base::startTask(main, refresher.refreshCatalogOnce(false));
        settle();
        ASSERT_TRUE(refresh.isDone());
    }
    // Runs the main thread and the catalog's scans until neither has anything left.
    void settle() {
        // Work on one executor can queue work on another, such as a finished scan resuming on
        // `main`. The pass adds up what the three did, and the loop ends after a pass in which
        // none of them ran anything. Delays are not skipped here; `main.advance` does that.
        while (main.runUntilIdle() + scans.runUntilIdle() + gate.runUntilIdle() > 0) {
        }
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& [category, text] : lines) {
            texts.push_back(text);
        }
        return texts;
    }

    // Members are destroyed in reverse order, so the refresher goes first and the folder and
    // executors last. Keep anything the refresher or the services refer to above them.
    base::TemporaryDirectory folder;
    base::LiveFileSystem live;
    // Passes calls through to the live file system until a test injects a failure.
    base::FaultInjectingFileSystem files{live};
    base::ManualExecutor main;
    base::ManualExecutor scans; // the catalog's executor, run when the test says
    base::ManualExecutor gate;  // where the dates wait
    diagnostics::testing::SettableClock clock{base::WallTime(std::chrono::hours(24 * 20000))};
    catalog::AppDistributionService distribution{main, files};
    catalog::CatalogService service{
        scans, {folder.path() / "Applications"}, distribution, files, clock, {"en"}};
    storage::LayoutStore store{folder.path() / "store", files, main};
    coordinator::LayoutCoordinator coordinator{storage::LayoutStore::emptyDocument(), store, false,
                                               main};
    catalog::AppActivityStore activity{main, folder.path() / "store", files};
    GatedDates dates{gate};
    RecordingView view;
    bool dateSort = false;
    // Must stand above `refresher`, whose log callback writes into it.
    std::vector<std::pair<DiagnosticCategory, std::string>> lines;
    // `main` is passed for both executor parameters, so a single `runUntilIdle` covers them.
    CatalogRefresher refresher{main, main, clock,
                               [this](DiagnosticCategory category, std::string message) {
                                   lines.emplace_back(category, std::move(message));
                               }};
};

TEST_F(CatalogRefresherTest, ReportsDuringARunningRefreshLeadToExactlyOneMore) {
    refresher.catalogFilesChanged();
    main.runUntilIdle(); // the first refresh now waits for its scan
    // The first refresh has already left the queue and is running, which is why the ten reports
    // that follow can queue one more.
    ASSERT_FALSE(refresher.isRefreshQueued());
    for (int i = 0; i < 10; ++i) {
        refresher.catalogFilesChanged();
    }
    EXPECT_TRUE(refresher.isRefreshQueued());
    // Nothing has run `scans` yet, so the first scan may already find this app. The count is
    // therefore checked on the second catalog.
    addApp("Beacon Mail", "com.example.beacon");

    settle();

    ASSERT_EQ(view.catalogs.size(), 2u);
    EXPECT_EQ(view.catalogs[1].first.apps.size(), 2u);
    EXPECT_FALSE(view.catalogs[1].second); // folder changes wait for an edit to end
    EXPECT_EQ(coordinator.committed().allAppIDs().size(), 2u);
    EXPECT_FALSE(refresher.isRefreshQueued());
}

TEST_F(CatalogRefresherTest, ReportsBeforeTheBootstrapEndsRefreshNothing) {
    CatalogRefresher early{main, main, clock, nullptr};
    // `setBootstrapped` is left out on purpose of this test. The members not named here keep their
    // defaults, and there is no log callback either.
    early.attach({.catalogService = &service, .coordinator = &coordinator, .view = &view});
    early.catalogFilesChanged();
    settle();

    EXPECT_THAT(view.catalogs, IsEmpty());
    EXPECT_FALSE(early.isRefreshQueued());
}

TEST_F(CatalogRefresherTest, RefreshesRunInRequestOrderAndHandOverTheEditFlag) {
    auto first = base::startTask(main, refresher.refreshCatalogOnce(false));
    // Started while the first is unfinished. The flags differ, so a swapped order or a merged
    // refresh would show in the recorded pairs.
    auto second = base::startTask(main, refresher.refreshCatalogOnce(true));
    settle();

    EXPECT_TRUE(first.isDone());
    EXPECT_TRUE(second.isDone());
    ASSERT_EQ(view.catalogs.size(), 2u);
    EXPECT_FALSE(view.catalogs[0].second);
    EXPECT_TRUE(view.catalogs[1].second);
}

TEST_F(CatalogRefresherTest, AFailedScanIsShownAndTheNextSuccessClearsIt) {
    // Fails one listing of the applications folder with `EACCES`. With `once` set the next listing
    // succeeds, which the retry below depends on.
    files.injectFailure(base::FaultInjectingFileSystem::Operation::list,
                        folder.path() / "Applications", base::SystemError::fromErrno(EACCES),
                        /*once=*/true);
    refreshAndSettle();

    ASSERT_TRUE(refresher.catalogError().has_value());
    EXPECT_EQ(refresher.catalogError()->kind(), core::LauncherError::Kind::catalogUnavailable);
    ASSERT_EQ(view.failures.size(), 1u);
    // The view gets the same error the refresher keeps, and it gets no catalog, so the grid is not
    // replaced by an empty one.
    EXPECT_EQ(view.failures[0], *refresher.catalogError());
    EXPECT_THAT(messages(), ElementsAre("catalogRefreshFailed error=catalogUnavailable"));
    EXPECT_EQ(lines[0].first, DiagnosticCategory::layout);
    EXPECT_THAT(view.catalogs, IsEmpty());

    auto retry = base::startTask(main, refresher.refreshCatalogOnce(false));
    settle();
    EXPECT_TRUE(retry.isDone());
    EXPECT_FALSE(refresher.catalogError().has_value());
    EXPECT_EQ(view.catalogs.size(), 1u);
}

TEST_F(CatalogRefresherTest, TheFirstSightingOfEachApplicationIsRecorded) {
    auto refresh = base::startTask(main, refresher.refreshCatalogOnce(false));
    settle();

    const auto document = base::runToCompletion(main, activity.snapshot());
    ASSERT_TRUE(document.has_value());
    // The activity store keys applications by their catalog identifier, which is the bundle
    // identifier with a `bundle:` prefix.
    EXPECT_EQ(document->apps.count("bundle:com.example.atlas"), 1u);
}

TEST_F(CatalogRefresherTest, OfTwoOverlappingDateRefreshesOnlyTheSecondPublishes) {
    dateSort = true;
    auto refresh = base::startTask(main, refresher.refreshCatalogOnce(false));
    settle();
    ASSERT_EQ(view.published.size(), 1u); // the refresh fetched the dates of the date order
    // Cleared so that the size checked below counts just the two overlapping refreshes.
    view.published.clear();

    auto first = base::startTask(main, refresher.refreshAppDates());
    auto second = base::startTask(main, refresher.refreshAppDates());
    settle();

    ASSERT_EQ(view.published.size(), 1u);
    // Compared with the number of the latest request, so an older answer published in its place
    // would fail even though the count is still one.
    EXPECT_EQ(view.published[0].at("bundle:com.example.atlas").added,
              base::WallTime(std::chrono::seconds(dates.requests)));
    EXPECT_TRUE(refresher.appDatesLoaded());
}

TEST_F(CatalogRefresherTest, LaunchesElsewhereRefreshTheDatesOnceAfterTheLastOfABurst) {
    dateSort = true;
    refreshAndSettle();
    const int before = dates.requests;

    // The second launch comes at 1.5 s and restarts the wait. At 3.4 s, 1.9 s after it, nothing
    // has been fetched; at 3.6 s, 2.1 s after it, one request goes out. A wait still counting from
    // the first launch would have fired before 3.4 s.
    refresher.appLaunchedElsewhere();
    main.advance(1.5);
    refresher.appLaunchedElsewhere();
    main.advance(1.9);
    settle();
    EXPECT_EQ(dates.requests, before);
    main.advance(0.2);
    settle();
    EXPECT_EQ(dates.requests, before + 1);
}

TEST_F(CatalogRefresherTest, UnderTheNameOrderNeitherLaunchesNorHidingFetchDates) {
    refreshAndSettle();

    refresher.appLaunchedElsewhere();
    refresher.presentationChanged(true);
    refresher.presentationChanged(false);
    // Longer than the wait after a launch, so a fetch that was merely delayed would show up in the
    // count.
    main.advance(3);
    settle();
    EXPECT_EQ(dates.requests, 0);

    dateSort = true;
    // Showing twice in a row fetches nothing. The change from shown to hidden is what starts the
    // one request below.
    refresher.presentationChanged(true);
    refresher.presentationChanged(true);
    settle();
    EXPECT_EQ(dates.requests, 0); // still shown
    refresher.presentationChanged(false);
    settle();
    EXPECT_EQ(dates.requests, 1);
}

TEST_F(CatalogRefresherTest, APendingDateRefreshCancelledAtShutdownNeverRuns) {
    dateSort = true;
    refreshAndSettle();
    const int before = dates.requests;

    refresher.appLaunchedElsewhere();
    // Cancelled while the wait after the launch is still running. Advancing 3 s passes the time at
    // which it would have fired.
    refresher.cancelPendingDateRefresh();
    main.advance(3);
    settle();
    EXPECT_EQ(dates.requests, before);
}

} // namespace
} // namespace velmora::runtime
