/*
 * Runs the application's runtime against a temporary home and reads back what its diagnostic log
 * wrote. Lines pass from `logDiagnostic` to a day file, which exists from the bootstrap until
 * `shutdown`, and lines logged outside that span are dropped. The tests also follow the log into
 * an exported archive and check the note that describes how a run ended. The last ones cover what
 * `shutdown` stops, both after a normal start and without a bootstrap.
 */
#include "runtime/RuntimeTesting.h"

#include <gmock/gmock.h>

namespace velmora::runtime::testing {
namespace {

using diagnostics::DiagnosticCategory;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::Not;

class AppRuntimeDiagnosticsTest : public RuntimeHarness {};

TEST_F(AppRuntimeDiagnosticsTest, LinesReachTheFileInCallOrderAndNoneBeforeTheLogOrAfterShutdown) {
    // Built by hand and not through `start()`, to get a moment at which the runtime exists but its
    // log does not.
    runtime = std::make_unique<AppRuntime>(platform());
    runtime->logDiagnostic(DiagnosticCategory::system, "before the log");
    bootstrapHandle = base::startTask(main, runtime->bootstrap(LaunchMode::normal()));
    main.runUntilIdle();

    runtime->logDiagnostic(DiagnosticCategory::input, "first");
    runtime->logDiagnostic(DiagnosticCategory::error, "second");
    runtime->logDiagnostic(DiagnosticCategory::entry, "third");
    runtime->shutdown();
    runtime->logDiagnostic(DiagnosticCategory::system, "after shutdown");

    std::vector<std::string> tail;
    for (const std::string& line : linesOf(dayFile())) {
        if (line.ends_with("first") || line.ends_with("second") || line.ends_with("third")) {
            // Cuts the timestamp off: `2026-03-14T09:26:53.000Z [input] first` becomes `[input]
            // first`. The added 1 skips the space that was searched for along with the bracket.
            tail.push_back(line.substr(line.find(" [") + 1));
        }
    }
    EXPECT_THAT(tail, ElementsAre("[input] first", "[error] second", "[entry] third"));
    const std::vector<std::string> messages = loggedMessages();
    EXPECT_THAT(messages, Not(Contains("before the log")));
    EXPECT_THAT(messages, Not(Contains("after shutdown")));
    // The launch line comes first, so nothing logged earlier was kept back and written ahead of
    // it.
    EXPECT_THAT(messages.front(), ::testing::StartsWith("launch "));
}

TEST_F(AppRuntimeDiagnosticsTest, TheLayoutsLinesAndDismissalsAreLogged) {
    start();
    runtime->rearmInputAndToggle();
    runtime->display().tick(1); // settles at once
    runtime->display().dismiss(presentation::DismissReason::escape);
    main.runUntilIdle();

    const std::vector<std::string> messages = loggedMessages();
    EXPECT_THAT(messages, Contains(::testing::StartsWith("catalog")));
    EXPECT_THAT(messages, Contains("dismiss reason=escape"));
}

TEST_F(AppRuntimeDiagnosticsTest, AnExportedArchiveHoldsTheRunsDayFile) {
    start();
    runtime->logDiagnostic(DiagnosticCategory::system, "worth sending");
    auto exported = base::startTask(
        main, runtime->diagnosticsLog()->exportArchive(home.path() / "Downloads", "summary"));
    // The export runs on the log's own thread.
    for (int i = 0; i < 500 && !exported.isDone(); ++i) {
        main.runUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(exported.isDone());
    const fs::path archive = exported.result();

    const auto entries = diagnostics::testing::zipEntries(archive);
    const auto dayEntry = std::find_if(entries.begin(), entries.end(), [](const auto& entry) {
        // Matched by its ending, since the entry sits in a folder within the archive.
        return entry.first.ends_with("/app-2026-03-14.log");
    });
    ASSERT_NE(dayEntry, entries.end());
    EXPECT_THAT(dayEntry->second, ::testing::HasSubstr("[system] worth sending\n"));
    EXPECT_THAT(dayEntry->second,
                ::testing::StartsWith("2026-03-14T09:26:53.000Z [system] launch "));
}

TEST_F(AppRuntimeDiagnosticsTest, ShutdownStopsTheWatcherAndNamesTheSignalInItsNote) {
    start();
    EXPECT_EQ(runtime->shutdownNote(),
              "application terminating; samplingEnd=unknown (input was not running)");
    // The signal's name replaces the general wording, so it has to be set before the note is
    // built.
    runtime->terminationSignalName = "TERM";
    EXPECT_EQ(runtime->shutdownNote(), "signal TERM; samplingEnd=unknown (input was not running)");

    runtime->shutdown();
    // A repeated shutdown must do nothing: the watcher's count of stops stays at 1.
    runtime->shutdown();
    EXPECT_EQ(watcher.stops, 1);
    EXPECT_TRUE(runtime->isShutDown());

    // Nothing moves the launcher or refreshes the catalog any more.
    runtime->rearmInputAndToggle();
    EXPECT_TRUE(runtime->display().state().isHidden());
    runtime->catalogFilesChanged();
    EXPECT_FALSE(runtime->catalogRefresh().isRefreshQueued());
}

TEST_F(AppRuntimeDiagnosticsTest, AShutdownOfARunThatNeverBootstrappedStopsTheWatcherAnyway) {
    runtime = std::make_unique<AppRuntime>(platform());
    // The watcher is stopped even though no bootstrap ran, so this cleanup cannot depend on
    // anything the bootstrap creates.
    runtime->shutdown();
    EXPECT_EQ(watcher.stops, 1);
}

} // namespace
} // namespace velmora::runtime::testing
