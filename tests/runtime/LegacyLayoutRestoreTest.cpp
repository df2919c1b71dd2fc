/*
 * Drives the restore of an earlier layout through its probe, its backup and its failures, over
 * live files in a temporary directory. The fixture bootstraps the services and the coordinator,
 * places three applications, and builds a complete context whose callbacks append to two records:
 * viewCalls for the order of view and preference steps, lines for the log. Tests take something
 * out of that context or inject a file failure, then run the task to its end on the manual
 * executor. They compare what is left on disk with what the coordinator holds as committed.
 */
#include "runtime/LegacyLayoutRestore.h"
#include "base/FaultInjectingFileSystem.h"
#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/SystemError.h"
#include "base/TemporaryDirectory.h"
#include "coordinator/AppServices.h"
#include "core/model/LauncherError.h"
#include "core/model/LayoutDocumentJson.h"
#include "diagnostics/DiagnosticsTesting.h"
#include "legacy/LegacyLaunchpadReading.h"
#include "storage/LayoutStore.h"
#include "storage/PreferencesStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velmora::runtime {
namespace {

namespace fs = std::filesystem;
using diagnostics::DiagnosticCategory;
using Operation = base::FaultInjectingFileSystem::Operation;

// 2026-03-14 09:30:05 UTC.
const base::WallTime kNow{std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} +
                          std::chrono::hours{9} + std::chrono::minutes{30} +
                          std::chrono::seconds{5}};
// The name kNow leads to: date, T, time and Z, without separators. A second backup within the same
// second gets "-2" before the extension.
constexpr const char* kFirstBackup = "layout.before-restore.20260314T093005Z.json";

// A reader that answers what the test set and counts its probes.
class FakeReader final : public legacy::LegacyLaunchpadReading {
public:
    base::Task<legacy::LegacyLayoutProbe> probe(core::CatalogSnapshot catalog) const override {
        probedWith.push_back(std::move(catalog));
        co_return answer;
    }

    legacy::LegacyLayoutProbe answer =
        legacy::LegacyLayoutProbe::unavailable(legacy::LegacyUnavailableReason::notFound);
    // Mutable because probe is const. The size shows whether a call reached the reader at all,
    // which a refused probe must not do.
    mutable std::vector<core::CatalogSnapshot> probedWith;
};

core::AppRecord app(std::string bundleID, std::string name) {
    core::AppRecord record;
    // Copied before the next line moves the string away; in the other order the id would be taken
    // from a moved-from string.
    record.id = bundleID;
    record.bundleID = std::move(bundleID);
    record.displayName = std::move(name);
    return record;
}

// The earlier layout of the tests: a folder of two, then the third application.
legacy::LegacyLayout earlierLayout() {
    legacy::LegacyLayout layout;
    layout.pages.push_back({legacy::LegacyLayout::Entry::folder("Work", {"com.b", "com.c"}),
                            legacy::LegacyLayout::Entry::app("com.a")});
    return layout;
}

// Stores in a throw-away store directory, the services and the coordinator bootstrapped over
// them on one manual executor, a catalog of three applications placed by the first refresh.
class LegacyLayoutRestoreTest : public ::testing::Test {
protected:
    LegacyLayoutRestoreTest() {
        // The stores and the executor are already built here, since members are initialized before
        // the constructor body runs.
        auto booted = base::runToCompletion(
            main, coordinator::AppServices::bootstrap(layoutStore, preferencesStore, main));
        services = std::move(booted.services);
        coordinator = std::move(booted.coordinator);
        // Gives the tests a committed layout to back up and a layout.json on disk that failed
        // restores can be checked against.
        base::runToCompletion(main, coordinator->reconcile(snapshot, false));
        // The counts agree with earlierLayout(): one page, one folder, and three applications that
        // are all in the snapshot. A change to one side needs the same change here and in the
        // expected log lines.
        reader.answer = legacy::LegacyLayoutProbe::available({1, 1, 3, 3}, earlierLayout());
    }

    // Everything is filled in, so a test that clears one field knows which field caused the
    // refusal. The pointers and the captured this refer to the fixture, so a context must not
    // outlive it.
    LegacyLayoutRestore::Context context() {
        LegacyLayoutRestore::Context context;
        context.reader = &reader;
        context.currentSnapshot = snapshot;
        context.coordinator = coordinator.get();
        context.services = services.get();
        context.isFirstOpen = true;
        context.storeDirectory = store.path();
        context.bringViewToRest = [this] { viewCalls.push_back("rest"); };
        context.renderView = [this] { viewCalls.push_back("render"); };
        // A coroutine lambda reaches its captures through the closure object, not through the
        // coroutine frame, so the context that holds it has to live until the task has finished.
        // The change is applied to a copy, which then replaces the effective preferences.
        context.updatePreferences = [this](PreferencesChange change) -> base::Task<void> {
            core::PreferencesDocument preferences = services->effectivePreferences();
            change(preferences);
            services->setEffectivePreferences(preferences);
            viewCalls.push_back("preferences");
            co_return;
        };
        // The category is checked on every line, so a restore or probe that logs under another one
        // fails whichever test is running.
        context.log = [this](DiagnosticCategory category, std::string line) {
            EXPECT_EQ(category, DiagnosticCategory::legacy) << line;
            lines.push_back(std::move(line));
        };
        context.fileManager = &files;
        context.clock = &clock;
        return context;
    }

    void restore(LegacyLayoutRestore::Context context) {
        base::runToCompletion(main,
                              LegacyLayoutRestore::restore(earlierLayout(), std::move(context)));
    }
    // The error the restore failed with; fails the test when it succeeded.
    core::LauncherError restoreFailure(LegacyLayoutRestore::Context context) {
        try {
            restore(std::move(context));
        } catch (const core::LauncherError& error) {
            return error;
        }
        // ADD_FAILURE records the failure but does not leave the function, so a placeholder error
        // is still returned for the caller to inspect.
        ADD_FAILURE() << "the restore did not fail";
        return core::LauncherError::storageFailure("<none>");
    }

    // Reads through a LiveFileSystem of its own, so failures and actions injected into files
    // cannot disturb the check.
    static core::LayoutDocument documentIn(const fs::path& file) {
        return core::decodeLayoutDocument(base::parseJson(base::LiveFileSystem().readAll(file)));
    }
    std::vector<std::string> backupsOnDisk() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(store.path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("layout.before-restore.")) {
                names.push_back(name);
            }
        }
        // Directory iteration has no defined order, so the names are sorted to make lists
        // comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Declaration order matters. The stores are built from the directory, files and main, and
    // files wraps live, so those come first; destruction runs the other way and removes the
    // directory after its users are gone.
    base::TemporaryDirectory store;
    base::LiveFileSystem live;
    base::FaultInjectingFileSystem files{live};
    base::ManualExecutor main;
    diagnostics::testing::SettableClock clock{kNow};
    storage::LayoutStore layoutStore{store.path(), files, main};
    storage::PreferencesStore preferencesStore{store.path(), files, main};
    std::unique_ptr<coordinator::AppServices> services;
    std::unique_ptr<coordinator::LayoutCoordinator> coordinator;
    const core::CatalogSnapshot snapshot{
        1, {app("com.a", "Atlas"), app("com.b", "Beacon"), app("com.c", "Cinder")}};
    FakeReader reader;
    std::vector<std::string> lines;
    std::vector<std::string> viewCalls;
};

TEST_F(LegacyLayoutRestoreTest, ProbesOnlyAWritableLayoutWithACatalog) {
    const auto probe =
        base::runToCompletion(main, LegacyLayoutRestore::probe("settings", context()));
    ASSERT_TRUE(probe.has_value());
    EXPECT_TRUE(probe->isAvailable());
    EXPECT_EQ(reader.probedWith.at(0), snapshot);
    EXPECT_EQ(lines, std::vector<std::string>{
                         "probe (settings): available pages=1 folders=1 entries=3 matched=3"});

    // Each entry removes one requirement from an otherwise complete context.
    struct Case {
        const char* what;
        std::function<void(LegacyLayoutRestore::Context&)> take;
    };
    const std::vector<Case> missing = {
        {"no reader", [](auto& c) { c.reader = nullptr; }},
        {"no snapshot", [](auto& c) { c.currentSnapshot.reset(); }},
        {"no coordinator", [](auto& c) { c.coordinator = nullptr; }},
    };
    for (const Case& item : missing) {
        LegacyLayoutRestore::Context without = context();
        item.take(without);
        EXPECT_FALSE(base::runToCompletion(main, LegacyLayoutRestore::probe("x", without)))
            << item.what;
    }
    const core::LayoutDocument document = coordinator->committed();
    // Holds the same document as the writable coordinator but is created read-only, so the refusal
    // comes from that flag and not from a different layout.
    coordinator::LayoutCoordinator readOnly(document, layoutStore, true, main);
    LegacyLayoutRestore::Context readOnlyContext = context();
    readOnlyContext.coordinator = &readOnly;
    EXPECT_FALSE(base::runToCompletion(main, LegacyLayoutRestore::probe("x", readOnlyContext)));
    // Still the one line and the one probe of the first call: the four refused calls neither
    // logged nor asked the reader.
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(reader.probedWith.size(), 1u);
}

TEST_F(LegacyLayoutRestoreTest, TheFirstOpenProbeRunsOnceUntilThePromptWasShown) {
    auto probe = base::runToCompletion(main, LegacyLayoutRestore::probeOnFirstOpen(context()));
    ASSERT_TRUE(probe.has_value());
    EXPECT_EQ(lines.back(), "probe (first open): available pages=1 folders=1 entries=3 matched=3");

    LegacyLayoutRestore::Context later = context();
    // Here the prompt has not been shown yet, so the refusal comes from isFirstOpen alone. The
    // last call below reverses this: a first open, but with the prompt marked as shown.
    later.isFirstOpen = false;
    EXPECT_FALSE(base::runToCompletion(main, LegacyLayoutRestore::probeOnFirstOpen(later)));

    core::PreferencesDocument shown = services->effectivePreferences();
    shown.legacyRestorePromptShown = true;
    services->setEffectivePreferences(shown);
    EXPECT_FALSE(base::runToCompletion(main, LegacyLayoutRestore::probeOnFirstOpen(context())));
    EXPECT_EQ(reader.probedWith.size(), 1u);
}

TEST_F(LegacyLayoutRestoreTest, WritesTheBackupDurablyBeforeTheLayoutChanges) {
    // Starting from a sort by name gives the restore a mode to change; it has to end as custom, or
    // the restored order would not be the one in effect.
    core::PreferencesDocument byName = services->effectivePreferences();
    byName.sortMode = core::SortMode::name;
    services->setEffectivePreferences(byName);
    const core::LayoutDocument before = coordinator->committed();
    const fs::path backup = store.path() / kFirstBackup;
    bool backupThereAtSave = false;
    // Runs at the moment layout.json is about to be replaced. Looking for the backup after the
    // restore would show that it exists, but not that it came first.
    files.injectAction(Operation::replaceAtomically, store.path() / "layout.json",
                       [&] { backupThereAtSave = fs::exists(backup); });

    restore(context());

    EXPECT_TRUE(backupThereAtSave);
    EXPECT_EQ(documentIn(backup), before);
    struct stat info {};
    ASSERT_EQ(::lstat(backup.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions together with the setuid, setgid
    // and sticky bits. Just owner read and write may remain. lstat reports on the name itself, so
    // a symbolic link would not pass for the file.
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    const core::LayoutDocument& after = coordinator->committed();
    EXPECT_EQ(after.folders.size(), 1u);
    EXPECT_EQ(after.folders.at(0).name, "Work");
    EXPECT_EQ(documentIn(store.path() / "layout.json"), after);
    EXPECT_EQ(lines, (std::vector<std::string>{std::string("backup written: ") + kFirstBackup,
                                               "restored pages=1 folders=1"}));
    // The view rests before anything changes, and is rendered once the layout and the sort mode
    // are both in place.
    EXPECT_EQ(viewCalls, (std::vector<std::string>{"rest", "preferences", "render"}));
    EXPECT_EQ(services->effectivePreferences().sortMode, core::SortMode::custom);

    // Already custom: the preferences are left alone. The same second takes the next name.
    viewCalls.clear();
    restore(context());
    EXPECT_EQ(viewCalls, (std::vector<std::string>{"rest", "render"}));
    // The suffixed name sorts first because '-' comes before '.' in ASCII, although it was written
    // second.
    EXPECT_EQ(backupsOnDisk(), (std::vector<std::string>{
                                   "layout.before-restore.20260314T093005Z-2.json", kFirstBackup}));
}

TEST_F(LegacyLayoutRestoreTest, NamesInTheWayAreSkippedAndNeverFollowed) {
    // This target is not created, so the link dangles. A plain existence check would follow it and
    // call the name free, and an ordinary create would then write through it to elsewhere.json.
    const fs::path elsewhere = store.path() / "elsewhere.json";
    fs::create_symlink(elsewhere, store.path() / kFirstBackup);
    restore(context());
    EXPECT_FALSE(fs::exists(elsewhere));
    EXPECT_TRUE(fs::is_symlink(store.path() / kFirstBackup));
    EXPECT_EQ(lines.front(), "backup written: layout.before-restore.20260314T093005Z-2.json");

    // With all ten names taken nothing is written and the layout stays.
    for (int attempt = 3; attempt <= 10; ++attempt) {
        // Directories occupy a name as well as files do. With the link on the plain name and the
        // first restore's backup on "-2", the loop takes "-3" to "-10", which makes ten.
        fs::create_directory(store.path() / ("layout.before-restore.20260314T093005Z-" +
                                             std::to_string(attempt) + ".json"));
    }
    const core::LayoutDocument before = coordinator->committed();
    lines.clear();
    const core::LauncherError error = restoreFailure(context());
    EXPECT_EQ(error.kind(), core::LauncherError::Kind::storageFailure);
    EXPECT_EQ(error.reason(), "could not allocate a unique layout backup name");
    // Running out of names has to stop the restore before the coordinator is asked to change
    // anything.
    EXPECT_EQ(coordinator->committed(), before);
    EXPECT_EQ(lines, std::vector<std::string>{"restore failed: Storage failure: could not "
                                              "allocate a unique layout backup name"});
}

TEST_F(LegacyLayoutRestoreTest, ABackupThatCannotBeWrittenIsRemovedAndChangesNothing) {
    const fs::path backup = store.path() / kFirstBackup;
    const core::LayoutDocument before = coordinator->committed();
    // Write and close fail once the file exists, so a partial backup has to be removed;
    // createExclusive fails before there is one. The failure is tied to the plain name, so falling
    // back to "-2" on ENOSPC would succeed and fail this test: moving on is for taken names.
    const std::vector<Operation> failing = {Operation::write, Operation::close,
                                            Operation::createExclusive};
    for (const Operation operation : failing) {
        files.reset();
        files.injectFailure(operation, backup, base::SystemError::fromErrno(ENOSPC));
        lines.clear();
        viewCalls.clear();
        const core::LauncherError error = restoreFailure(context());
        EXPECT_EQ(error.kind(), core::LauncherError::Kind::storageFailure);
        // symlink_status does not follow links, so a dangling link left under the name would be
        // noticed too.
        EXPECT_FALSE(fs::exists(fs::symlink_status(backup))) << static_cast<int>(operation);
        EXPECT_EQ(coordinator->committed(), before);
        EXPECT_EQ(documentIn(store.path() / "layout.json"), before);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].starts_with("restore failed: ")) << lines[0];
        // The view had come to rest before the backup was tried; neither the preferences nor a
        // render followed.
        EXPECT_EQ(viewCalls, std::vector<std::string>{"rest"});
    }
}

TEST_F(LegacyLayoutRestoreTest, RefusesBeforeTouchingAnythingWhenNotReady) {
    struct Case {
        const char* what;
        std::function<void(LegacyLayoutRestore::Context&)> take;
    };
    const std::vector<Case> missing = {
        {"no coordinator", [](auto& c) { c.coordinator = nullptr; }},
        {"no snapshot", [](auto& c) { c.currentSnapshot.reset(); }},
        {"no store directory", [](auto& c) { c.storeDirectory.reset(); }},
    };
    for (const Case& item : missing) {
        LegacyLayoutRestore::Context without = context();
        item.take(without);
        const core::LauncherError error = restoreFailure(std::move(without));
        EXPECT_EQ(error.kind(), core::LauncherError::Kind::storageFailure) << item.what;
        EXPECT_EQ(error.reason(), "the layout is not ready") << item.what;
    }
    // Missing parts are found before the view is brought to rest, and unlike later failures they
    // leave no log line.
    EXPECT_TRUE(viewCalls.empty());
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(backupsOnDisk().empty());

    // A read-only layout refuses in the coordinator, after the view came to rest.
    coordinator::LayoutCoordinator readOnly(coordinator->committed(), layoutStore, true, main);
    LegacyLayoutRestore::Context readOnlyContext = context();
    readOnlyContext.coordinator = &readOnly;
    EXPECT_EQ(restoreFailure(readOnlyContext).kind(), core::LauncherError::Kind::readOnlyStore);
    EXPECT_TRUE(backupsOnDisk().empty());
    EXPECT_EQ(lines, std::vector<std::string>{
                         "restore failed: Layout storage is read-only: layout is read-only"});
}

TEST_F(LegacyLayoutRestoreTest, AnOpenEditIsCommittedIntoTheBackup) {
    coordinator->beginEdit();
    const core::ContainerID page = core::ContainerID::page(coordinator->committed().pages.at(0).id);
    // Moves com.c to the front of the page in the draft only, so the draft and the committed
    // layout differ when the restore starts.
    base::runToCompletion(main,
                          coordinator->apply(core::LayoutMutation::moveApp("com.c", page, 0)));
    // Has to be a copy: the restore ends the edit, and the draft is gone afterwards.
    const core::LayoutDocument edited = *coordinator->draft();

    restore(context());

    const core::LayoutDocument backup = documentIn(store.path() / kFirstBackup);
    // The backup holds the moved order, which shows that the open edit was committed before the
    // backup was taken. Without that step the user's last change would be in neither the backup
    // nor the restored layout.
    EXPECT_EQ(backup.pages, edited.pages);
    EXPECT_FALSE(coordinator->draft().has_value());
    EXPECT_EQ(coordinator->committed().folders.size(), 1u);
}

} // namespace
} // namespace velmora::runtime
