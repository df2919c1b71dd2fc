/*
 * Runs the restore of an earlier launcher's layout end to end, with real stores and files in a
 * temporary copy of the demo home. The catalog is scanned and reconciled first, which gives the
 * layout that must later appear in the backup. The importer then probes the old database, and the
 * restore writes the backup and the new layout. The results are decoded from disk and compared
 * with the coordinator's layout, and the log lines are compared in full. One manual executor runs
 * the whole sequence.
 */
#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/TemporaryDirectory.h"
#include "catalog/AppDistributionService.h"
#include "catalog/CatalogService.h"
#include "coordinator/AppServices.h"
#include "core/model/LayoutDocumentJson.h"
#include "diagnostics/DiagnosticsTesting.h"
#include "legacy/LegacyLaunchpadReader.h"
#include "runtime/LegacyLayoutRestore.h"
#include "storage/LayoutStore.h"
#include "storage/PreferencesStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace velmora::runtime {
namespace {

namespace fs = std::filesystem;

// 2026-03-14 09:30:05 UTC, which appears in the backup's file name as `20260314T093005Z`. Changing
// it means changing both expected names below.
const base::WallTime kNow{std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} +
                          std::chrono::hours{9} + std::chrono::minutes{30} +
                          std::chrono::seconds{5}};

// The demo home's first open: its applications placed by the first refresh, then its earlier
// launcher's database probed through the importer and restored over real stores.
TEST(DemoLegacyRestoreTest, TheDemoHomesEarlierLayoutIsRestoredAfterItsBackup) {
    base::TemporaryDirectory temporary;
    base::LiveFileSystem files;
    base::ManualExecutor main;
    const fs::path home = temporary.path() / "home";
    // The restore writes into the home's store folder, so it works on a copy and leaves the demo
    // home as it is.
    files.copyTree(VELMORA_DEMO_HOME, home);
    const fs::path storeDirectory = home / ".local/share/com.quillhaven.velmora";
    fs::create_directories(storeDirectory);
    fs::create_directories(temporary.path() / "tmp");

    catalog::AppDistributionService distribution(main, files);
    // The catalog runs on the real time; the fixed clock below goes to the restore alone, where it
    // names the backup.
    const base::LiveWallClock liveClock;
    catalog::CatalogService catalogService(main, {home / "Applications"}, distribution, files,
                                           liveClock, {"en"});
    const core::CatalogSnapshot snapshot = base::runToCompletion(main, catalogService.refresh());

    storage::LayoutStore layoutStore(storeDirectory, files, main);
    storage::PreferencesStore preferencesStore(storeDirectory, files, main);
    auto booted = base::runToCompletion(
        main, coordinator::AppServices::bootstrap(layoutStore, preferencesStore, main));
    // Places the scanned applications before the restore, as on a first open. Without this step
    // the backup would hold no applications to compare.
    base::runToCompletion(main, booted.coordinator->reconcile(snapshot, false));
    // A copy and not a reference, because the restore replaces the committed layout.
    const core::LayoutDocument firstLayout = booted.coordinator->committed();

    const legacy::LegacyLaunchpadReader reader(legacy::LegacyLaunchpadReader::systemDirectory(home),
                                               temporary.path() / "tmp", files, main);
    diagnostics::testing::SettableClock clock{kNow};
    std::vector<std::string> lines;
    // The context holds plain pointers to the reader, stores' services, file system and clock, so
    // these locals must live until the restore has finished.
    LegacyLayoutRestore::Context context;
    context.reader = &reader;
    context.currentSnapshot = snapshot;
    context.coordinator = booted.coordinator.get();
    context.services = booted.services.get();
    context.isFirstOpen = true;
    context.storeDirectory = storeDirectory;
    context.log = [&](diagnostics::DiagnosticCategory, std::string line) {
        lines.push_back(std::move(line));
    };
    context.fileManager = &files;
    context.clock = &clock;

    const auto probe = base::runToCompletion(main, LegacyLayoutRestore::probeOnFirstOpen(context));
    // Checks both that the probe gave a result and that it is available, since `probe->layout()`
    // is used right after.
    ASSERT_TRUE(probe && probe->isAvailable());
    base::runToCompletion(main, LegacyLayoutRestore::restore(probe->layout(), context));

    // Reads the file again from disk, so the comparisons cover what was written and not just what
    // is in memory.
    const auto documentIn = [&](const fs::path& file) {
        return core::decodeLayoutDocument(base::parseJson(files.readAll(file)));
    };
    EXPECT_EQ(documentIn(storeDirectory / "layout.before-restore.20260314T093005Z.json"),
              firstLayout);
    const core::LayoutDocument restored = documentIn(storeDirectory / "layout.json");
    EXPECT_EQ(restored, booted.coordinator->committed());
    EXPECT_EQ(restored.folders.size(), 4u);
    // The probe matched 16 of 20 entries, yet the restored layout has as many applications as the
    // snapshot: applications that the old layout doesn't place are not lost.
    EXPECT_EQ(restored.allAppIDs().size(), snapshot.apps.size());
    // The full list also fixes the order: the backup is reported before the restore.
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "probe (first open): available pages=3 folders=4 entries=20 matched=16",
                  "backup written: layout.before-restore.20260314T093005Z.json",
                  "restored pages=" + std::to_string(restored.pages.size()) + " folders=4"}));
}

} // namespace
} // namespace velmora::runtime
