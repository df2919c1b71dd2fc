/*
 * Drives ProductShellActions over a real diagnostics log and faked shell services, and checks what
 * the actions queue, log, report and terminate. The fixture's environment() hands them lambdas
 * bound to its own members: a test sets a switch, calls an action, runs the executor and reads
 * what was recorded. The log and the actions share one manual executor, so a test decides with
 * runUntilIdle() when queued work runs. Switches are read as the lambdas are called, which lets
 * one test change them between two actions.
 */
#include "runtime/ProductShellActions.h"
#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/SystemError.h"
#include "base/TemporaryDirectory.h"
#include "diagnostics/DiagnosticsLog.h"
#include "diagnostics/DiagnosticsTesting.h"
#include "runtime/RuntimeTesting.h"
#include "runtime/ShellServices.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora::runtime {
namespace {

namespace fs = std::filesystem;
using diagnostics::DiagnosticCategory;

// The day file's name in dayFile() and in the export test is spelled out from this date, so a
// change here has to reach both.
const base::WallTime kNow{std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} +
                          std::chrono::hours{9}};

// Shell services that answer what the test set and record what they were asked.
class FakeShellServices final : public ShellServices {
public:
    LoginItemStatus loginItemStatus() const override { return LoginItemStatus::notRegistered; }
    void registerLoginItem() override {}
    // The pin state follows dockFailure: with no failure set the icon counts as pinned, with one
    // it does not.
    bool isDockPinned() const override { return dockFailure == std::nullopt; }
    std::optional<std::string> addToDock() override {
        ++dockAdds;
        return dockFailure;
    }
    void relaunch() override {
        // A refusal throws before the flag is set, so relaunchRequested stays false for a relaunch
        // that did not happen.
        if (relaunchRefused) {
            throw base::SystemError::fromErrno(ENOENT);
        }
        relaunchRequested = true;
    }
    std::optional<base::SystemError> relaunchIfRequested() override { return std::nullopt; }

    // Empty means that adding to the Dock succeeds; a text is the reason the actions are expected
    // to log and show.
    std::optional<std::string> dockFailure = std::nullopt;
    bool relaunchRefused = false;
    bool relaunchRequested = false;
    int dockAdds = 0;
};

// The actions over a real diagnostics log on the test's one manual executor, with the shell's
// and the platform's parts recorded.
class ProductShellActionsTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so `folder` already has its path here.
    ProductShellActionsTest() { fs::create_directories(temporaryRoot()); }

    // The lambdas hold `this` and, apart from the temporary root, hand over nothing fixed: a
    // member changed later is seen at the next call.
    ProductShellActions::Environment environment() {
        ProductShellActions::Environment environment;
        environment.services = &services;
        environment.diagnosticsLog = [this] { return withLog ? &log : nullptr; };
        // Lines sent this way land only in `logged`. What a test finds in the day file has gone
        // through the log itself.
        environment.logDiagnostic = [this](DiagnosticCategory category, std::string line) {
            logged.emplace_back(category, std::move(line));
        };
        environment.diagnosticsSummary = [] { return std::string("summary of the run"); };
        environment.pendingDiagnosticWrites = [this] { return log.flush(); };
        environment.downloadFolder = [this] { return downloads; };
        environment.temporaryRoot = temporaryRoot();
        environment.revealInFileManager = [this](const fs::path& file) {
            revealed.push_back(file);
        };
        environment.terminateApplication = [this] {
            // The day file is read at the moment of termination, so a line that was written only
            // afterwards would be missing from the copy. A file that does not exist reads as empty
            // text.
            terminatedWithLog = testing::contentsOf(dayFile());
            ++terminations;
        };
        environment.openPermissionSettings = [this] { return settingsOpen; };
        environment.isPermissionGranted = [this] { return trusted; };
        environment.setLastMessage = [this](std::optional<std::string> message) {
            messages.push_back(std::move(message));
        };
        environment.refresh = [this] { ++refreshes; };
        return environment;
    }
    // Built on first use and then kept, so a test may prepare the fixture first.
    ProductShellActions& actions() {
        if (!actions_) {
            actions_.emplace(environment(), main);
        }
        return *actions_;
    }

    fs::path temporaryRoot() const { return folder.path() / "tmp"; }
    fs::path dayFile() const { return folder.path() / "Logs" / "app-2026-03-14.log"; }

    base::TemporaryDirectory folder;
    base::LiveFileSystem files;
    base::ManualExecutor main;
    diagnostics::testing::SettableClock clock{kNow};
    // The log is constructed from the folder, the clock, the files and the executor, so it has to
    // stay declared after all of them.
    diagnostics::DiagnosticsLog log{folder.path() / "Logs", clock, base::TimeZone::utc(), files,
                                    folder.path() / "tmp",  main};
    FakeShellServices services;
    bool withLog = true;
    std::optional<fs::path> downloads = std::nullopt;
    bool settingsOpen = false;
    bool trusted = false;

    std::vector<std::pair<DiagnosticCategory, std::string>> logged;
    std::vector<fs::path> revealed;
    // An empty optional is an entry of its own: it records that the message was cleared, while an
    // empty vector means that no message was set at all.
    std::vector<std::optional<std::string>> messages;
    std::string terminatedWithLog;
    int terminations = 0;
    int refreshes = 0;
    // Declared last so that it is destroyed first, while the members its lambdas write to still
    // exist.
    std::optional<ProductShellActions> actions_;
};

TEST_F(ProductShellActionsTest, RestartAndQuitTerminateOnlyOnceTheirLineIsWritten) {
    actions().restartProduct();
    EXPECT_TRUE(services.relaunchRequested);
    EXPECT_EQ(terminations, 0); // queued, not run within the call
    main.runUntilIdle();
    EXPECT_EQ(terminations, 1);
    EXPECT_NE(terminatedWithLog.find("[system] restart requested"), std::string::npos)
        << terminatedWithLog;

    actions().quit();
    main.runUntilIdle();
    // The counter carries on from the restart, so 2 means exactly one termination for this quit.
    EXPECT_EQ(terminations, 2);
    EXPECT_NE(terminatedWithLog.find("[system] quit requested"), std::string::npos);

    // Without a log the application still terminates.
    withLog = false;
    actions().quit();
    main.runUntilIdle();
    EXPECT_EQ(terminations, 3);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ProductShellActionsTest, ARefusedRelaunchKeepsTheRunAndSaysWhy) {
    services.relaunchRefused = true;
    actions().restartProduct();
    main.runUntilIdle();
    EXPECT_EQ(terminations, 0);
    ASSERT_EQ(messages.size(), 1u);
    // The expected text is built from the same errno that the fake throws, so it holds whatever
    // wording the platform gives it.
    EXPECT_EQ(messages[0],
              "Could not restart: " + base::SystemError::fromErrno(ENOENT).localizedDescription());
    EXPECT_EQ(refreshes, 0); // the next snapshot shows it
    EXPECT_FALSE(fs::exists(dayFile()));
}

TEST_F(ProductShellActionsTest, ThePermissionRequestLogsWhatOpenedAndTheTrustState) {
    // The two flags differ in each row, so mixing them up would show: the first row would then
    // read opened=true (trusted=false).
    struct Case {
        bool opens;
        bool trusted;
        const char* line;
    };
    const std::vector<Case> cases = {
        {false, true, "accessibility settings opened=false (trusted=true)"},
        {true, false, "accessibility settings opened=true (trusted=false)"},
    };
    for (const Case& item : cases) {
        settingsOpen = item.opens;
        trusted = item.trusted;
        // The whole vector is compared below, so the line of the previous row has to go.
        logged.clear();
        EXPECT_EQ(actions().requestAccessibility(), item.opens);
        EXPECT_EQ(logged, (std::vector<std::pair<DiagnosticCategory, std::string>>{
                              {DiagnosticCategory::permission, item.line}}));
    }
}

TEST_F(ProductShellActionsTest, TheDockIconReportsItsOutcomeAndRefreshes) {
    actions().addToDock();
    EXPECT_EQ(logged.back().second, "add to Dock via finderCommand: ok");
    EXPECT_EQ(logged.back().first, DiagnosticCategory::entry);
    // Success still sets the message, to nothing, which clears the reason of an earlier failure.
    EXPECT_EQ(messages, std::vector<std::optional<std::string>>{std::nullopt});
    EXPECT_EQ(refreshes, 1);

    services.dockFailure = "the applications folder is unknown";
    actions().addToDock();
    EXPECT_EQ(logged.back().second,
              "add to Dock via finderCommand: the applications folder is unknown");
    EXPECT_EQ(messages.back(), "Could not add to the Dock: the applications folder is unknown");
    EXPECT_EQ(refreshes, 2);
}

TEST_F(ProductShellActionsTest, ExportsIntoDownloadsAfterEveryLineLoggedSoFar) {
    downloads = folder.path() / "Downloads";
    fs::create_directory(*downloads);
    // The executor does not run between these lines and the export, so the archive holds "burst
    // 50" only if the export waits for the pending writes.
    for (int line = 1; line <= 50; ++line) {
        log.record(DiagnosticCategory::input, "burst " + std::to_string(line));
    }
    actions().exportDiagnostics();
    EXPECT_TRUE(revealed.empty());
    main.runUntilIdle();

    ASSERT_EQ(revealed.size(), 1u);
    const fs::path archive = revealed[0];
    EXPECT_EQ(archive.parent_path(), *downloads);
    EXPECT_EQ(messages, std::vector<std::optional<std::string>>{
                            "Diagnostic log saved to Downloads: " + archive.filename().string()});
    EXPECT_EQ(refreshes, 1);
    std::string day;
    std::string summary;
    // Entries are matched by the end of their name, so a folder in front of it makes no
    // difference. An entry that is absent leaves its string empty and fails the checks below.
    for (const auto& [name, bytes] : diagnostics::testing::zipEntries(archive)) {
        if (name.ends_with("app-2026-03-14.log")) {
            day = bytes;
        } else if (name.ends_with("summary.txt")) {
            summary = bytes;
        }
    }
    EXPECT_NE(day.find("burst 50"), std::string::npos);
    EXPECT_EQ(summary, "summary of the run");
}

TEST_F(ProductShellActionsTest, WithoutDownloadsTheMessageNamesThePrivateFolderUsed) {
    actions().exportDiagnostics();
    main.runUntilIdle();
    ASSERT_EQ(revealed.size(), 1u);
    const fs::path privateFolder = revealed[0].parent_path();
    EXPECT_EQ(privateFolder.parent_path(), temporaryRoot());
    struct stat info {};
    ASSERT_EQ(::stat(privateFolder.c_str(), &info), 0);
    // The mask drops the file type and keeps the permission, set-ID and sticky bits: a mode of
    // 040700 becomes 0700, a folder open to its owner alone.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(messages,
              std::vector<std::optional<std::string>>{
                  "Diagnostic log saved to the temporary folder: " + revealed[0].string()});
}

TEST_F(ProductShellActionsTest, AFailedExportRevealsNothingAndSaysWhy) {
    // A file stands where the download folder should be.
    downloads = folder.path() / "Downloads";
    // The path exists but is no directory, so no archive can be created beneath it.
    std::ofstream(*downloads) << "not a folder";
    actions().exportDiagnostics();
    main.runUntilIdle();
    EXPECT_TRUE(revealed.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0]->starts_with("Could not export the diagnostic log: ")) << *messages[0];
    EXPECT_EQ(refreshes, 1);

    // Without a log nothing happens at all.
    withLog = false;
    actions().exportDiagnostics();
    main.runUntilIdle();
    // Both counts still stand at 1 from the failed export above.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(ProductShellActionsTest, PreferenceChangesAndUpdateChecksRunQueued) {
    std::vector<std::string> ran;
    ProductShellActions::Environment withServices = environment();
    // Applies the change to a fresh document and records the result. The closure belongs to the
    // environment moved into `withUpdates`, which outlives the queued task; a coroutine lambda
    // needs its closure for as long as it runs.
    withServices.updatePreferences = [&](PreferencesChange change) -> base::Task<void> {
        core::PreferencesDocument preferences;
        change(preferences);
        ran.push_back("preferences hideNames=" + std::to_string(preferences.hideNames));
        co_return;
    };
    withServices.checkForUpdatesNow = [&]() -> base::Task<void> {
        ran.push_back("check");
        throw base::SystemError::fromErrno(EIO); // never reaches the event loop
        // Not reached, but it makes the lambda a coroutine: the error then ends up in the task
        // instead of leaving the call that creates it.
        co_return;
    };
    ProductShellActions withUpdates(std::move(withServices), main);
    withUpdates.changePreferences([](core::PreferencesDocument& p) { p.hideNames = true; });
    EXPECT_TRUE(withUpdates.checkForUpdates());
    EXPECT_TRUE(ran.empty());
    main.runUntilIdle();
    // Queued work keeps the order of the calls, and the flag prints as 1 because std::to_string
    // takes the bool as an int.
    EXPECT_EQ(ran, (std::vector<std::string>{"preferences hideNames=1", "check"}));

    // No update service: nothing is queued, and the shell shows the check as unavailable.
    EXPECT_FALSE(actions().checkForUpdates());
}

} // namespace
} // namespace velmora::runtime
