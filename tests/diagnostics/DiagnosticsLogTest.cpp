/*
 * Runs the diagnostics log against a temporary folder, a clock the test sets and an executor that
 * works only when driven. Lines passed to record() are queued, so tests call flush() through run()
 * before they look at the files. The file system is wrapped so that single operations can be made
 * to fail, which covers lost lines, unreadable folders and failed exports. Further tests follow
 * pruning by day, the content and clean-up of exported archives, and what shutdown does with lines
 * still waiting.
 */
#include "diagnostics/DiagnosticsLog.h"

#include "DiagnosticsTesting.h"
#include "base/FaultInjectingFileSystem.h"
#include "base/LiveFileSystem.h"
#include "base/ManualExecutor.h"
#include "base/TemporaryDirectory.h"
#include "core/model/LauncherError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace velmora::diagnostics {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using testing::SettableClock;
using ::testing::UnorderedElementsAre;
using testing::zipEntries;

// 2026-12-25T20:05:09.123+01:00
const base::WallTime kChristmasEvening =
    base::WallTime(sys_days(2026y / 12 / 25) + 19h + 5min + 9s + 123ms);

// Binary mode keeps the bytes as written. A file that cannot be opened reads as empty text, so a
// missing log shows up as a mismatch and not as an exception.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// lstat looks at the entry itself and does not follow a symbolic link. The mask drops the file
// type and keeps the permission bits along with setuid, setgid and sticky.
unsigned modeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Directory iteration has no defined order, so the names are sorted to let tests compare exact
// sequences. A missing folder throws, which means an empty result also proves that the folder
// exists.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Members are destroyed in reverse order, so the temporary folder goes last and the wrapped file
// system outlives its wrapper. The constructor creates the temporary root but not the log or
// download folders; tests rely on the log to create those.
class DiagnosticsLogTest : public ::testing::Test {
protected:
    DiagnosticsLogTest() { fs::create_directories(temporaryRoot()); }

    fs::path logs() const { return home.path() / "store" / "Logs"; }
    fs::path temporaryRoot() const { return home.path() / "tmp"; }
    fs::path downloads() const { return home.path() / "Downloads"; }

    // The zone name must be known, because the lookup result is dereferenced unchecked. The log
    // follows later changes to the fixture's clock, which is how tests move it to another day.
    DiagnosticsLog makeLog(base::FileSystem& fileManager,
                           const std::string& zone = "Europe/Berlin") {
        return DiagnosticsLog(logs(), clock, *base::TimeZone::named(zone), fileManager,
                              temporaryRoot(), executor);
    }

    void touch(const std::string& name) const {
        fs::create_directories(logs());
        std::ofstream(logs() / name) << "old\n";
    }

    // Drives the manual executor on the test's own thread until the task is done, then returns its
    // result or lets its exception through.
    template <typename T> T run(base::Task<T> task) {
        return base::runToCompletion(executor, std::move(task));
    }

    base::TemporaryDirectory home;
    base::LiveFileSystem liveFiles;
    base::FaultInjectingFileSystem files{liveFiles};
    SettableClock clock{kChristmasEvening};
    base::ManualExecutor executor;
};

TEST_F(DiagnosticsLogTest, LinesLandInCallOrderRedactedAndEscapedOnePerLine) {
    DiagnosticsLog log = makeLog(files);
    log.record(DiagnosticCategory::system, "launch version=0.1.0");
    log.record(DiagnosticCategory::error,
               "launchFailed name=Evil\n2026-12-25T20:05:09.123+01:00 [system] forged");
    log.record(DiagnosticCategory::input, "device=0123456789abcdef0123456789abcdef");
    EXPECT_FALSE(fs::exists(logs())); // nothing is written before the executor runs
    run(log.flush());

    const fs::path day = logs() / "app-2026-12-25.log";
    // The second and third literals form a single line of the file: the newline inside the message
    // was written as a backslash and an n, so the forged entry cannot start a line of its own.
    EXPECT_EQ(readFile(day), "2026-12-25T20:05:09.123+01:00 [system] launch version=0.1.0\n"
                             "2026-12-25T20:05:09.123+01:00 [error] launchFailed name=Evil\\n"
                             "2026-12-25T20:05:09.123+01:00 [system] forged\n"
                             "2026-12-25T20:05:09.123+01:00 [input] device=[device-or-instance]\n");
    EXPECT_EQ(modeOf(day), 0600u);
    EXPECT_EQ(modeOf(logs()), 0700u);
}

TEST_F(DiagnosticsLogTest, TheZoneGivenAtCreationDecidesTheDay) {
    // 23:30 UTC on the 24th is 00:30 on the 25th in this zone, so the file must carry the later
    // date.
    clock.set(base::WallTime(sys_days(2026y / 12 / 24) + 23h + 30min));
    DiagnosticsLog log = makeLog(files, "GMT+01:00");
    log.record(DiagnosticCategory::system, "late");
    run(log.flush());
    EXPECT_THAT(namesIn(logs()), ElementsAre("app-2026-12-25.log"));
}

TEST_F(DiagnosticsLogTest, AnUnwritableLineIsLostSilentlyAndTheNextOneLands) {
    DiagnosticsLog log = makeLog(files);
    // The failure is used up by the first append. The second line then succeeds, and flush()
    // finishes without reporting the loss.
    files.injectFailure(base::FaultInjectingFileSystem::Operation::append, std::nullopt,
                        base::SystemError::fromErrno(ENOSPC), /*once=*/true);
    log.record(DiagnosticCategory::system, "lost");
    log.record(DiagnosticCategory::system, "kept");
    run(log.flush());
    EXPECT_EQ(readFile(logs() / "app-2026-12-25.log"),
              "2026-12-25T20:05:09.123+01:00 [system] kept\n");
}

TEST_F(DiagnosticsLogTest, TheFirstLineOfEachDayPrunesFilesOlderThanSixDaysBefore) {
    for (const char* name :
         {"app-2026-12-01.log", "app-2026-12-18.log", "app-2026-12-19.log", "app-2026-12-24.log",
          "app-2026-12-18.log.bak", "notes.txt", "app-2026-02-31.log"}) {
        touch(name);
    }
    DiagnosticsLog log = makeLog(files);
    log.record(DiagnosticCategory::system, "first");
    run(log.flush());
    // Six days before the 25th is the 19th, so that file stays while those of the 1st and 18th go.
    // The backup, the notes and the impossible 31 February are not valid day names, and pruning
    // leaves them alone whatever their age.
    EXPECT_THAT(namesIn(logs()),
                ElementsAre("app-2026-02-31.log", "app-2026-12-18.log.bak", "app-2026-12-19.log",
                            "app-2026-12-24.log", "app-2026-12-25.log", "notes.txt"));

    // Later lines of the same day do not prune again.
    touch("app-2026-12-10.log");
    clock.set(kChristmasEvening + 3h); // 23:05 in Berlin
    log.record(DiagnosticCategory::system, "later");
    run(log.flush());
    EXPECT_TRUE(fs::exists(logs() / "app-2026-12-10.log"));

    // The first line after midnight switches files and prunes.
    clock.set(kChristmasEvening + 5h); // 01:05 on the 26th
    log.record(DiagnosticCategory::system, "next day");
    run(log.flush());
    // On the 26th the limit moves to the 20th. That removes the file of the 19th and also the one
    // of the 10th, which had survived only because no pruning ran in between.
    EXPECT_THAT(namesIn(logs()),
                ElementsAre("app-2026-02-31.log", "app-2026-12-18.log.bak", "app-2026-12-24.log",
                            "app-2026-12-25.log", "app-2026-12-26.log", "notes.txt"));
    EXPECT_EQ(readFile(logs() / "app-2026-12-26.log"),
              "2026-12-26T01:05:09.123+01:00 [system] next day\n");

    // The list leaves out the names that are not real days and runs from oldest to newest.
    EXPECT_THAT(run(log.logFiles()),
                ElementsAre(logs() / "app-2026-12-24.log", logs() / "app-2026-12-25.log",
                            logs() / "app-2026-12-26.log"));
}

TEST_F(DiagnosticsLogTest, AnUnreadableFolderMakesPruningANoOpAndTheListEmpty) {
    touch("app-2026-12-01.log");
    // Without the once flag the failure stays in force, so it meets both the pruning and the
    // listing below.
    files.injectFailure(base::FaultInjectingFileSystem::Operation::list, std::nullopt,
                        base::SystemError::fromErrno(EACCES));
    DiagnosticsLog log = makeLog(files);
    run(log.pruneOldFiles());
    EXPECT_TRUE(run(log.logFiles()).empty());
    EXPECT_TRUE(fs::exists(logs() / "app-2026-12-01.log"));
}

TEST_F(DiagnosticsLogTest, AnExportedArchiveHoldsTheRunsDayFileAndTheRedactedSummary) {
    touch("app-2026-12-24.log");
    DiagnosticsLog log = makeLog(files);
    log.record(DiagnosticCategory::system, "launch version=0.1.0");
    // No flush comes before the export, yet the line just recorded must be in the archive, so the
    // export has to include queued lines. The 20 and 90 character token parts are long enough to
    // count as a credential and must be masked in the summary too.
    const fs::path archive = run(log.exportArchive(
        downloads(), "layout pages=2\ntoken=" + std::string(20, 'h') + "." + std::string(90, 't')));

    // The stamp is local time in the log's zone, 20:05:09 in Berlin, not 19:05:09 UTC.
    EXPECT_EQ(archive, downloads() / "Velmora-diagnostics-20261225-200509.zip");
    const std::string folder = "Velmora-diagnostics-20261225-200509/";
    EXPECT_EQ(zipEntries(archive),
              (std::map<std::string, std::string>{
                  {folder, ""},
                  {folder + "app-2026-12-24.log", "old\n"},
                  {folder + "app-2026-12-25.log",
                   "2026-12-25T20:05:09.123+01:00 [system] launch version=0.1.0\n"},
                  {folder + "summary.txt", "layout pages=2\ntoken=[credential]"},
              }));
    EXPECT_EQ(modeOf(archive), 0600u);
    EXPECT_THAT(namesIn(downloads()), ElementsAre(archive.filename().string()));
    EXPECT_TRUE(namesIn(temporaryRoot()).empty()); // the working folder is gone
}

TEST_F(DiagnosticsLogTest, ASecondExportInTheSameSecondReplacesTheArchive) {
    DiagnosticsLog log = makeLog(files);
    run(log.exportArchive(downloads(), "first"));
    // The clock has not moved, so both exports get the same name. The second must overwrite the
    // first without failing or adding another file.
    const fs::path archive = run(log.exportArchive(downloads(), "second"));
    // No day files yet: the archive still holds the folder with the summary.
    EXPECT_EQ(zipEntries(archive),
              (std::map<std::string, std::string>{
                  {"Velmora-diagnostics-20261225-200509/", ""},
                  {"Velmora-diagnostics-20261225-200509/summary.txt", "second"},
              }));
    EXPECT_THAT(namesIn(downloads()), ElementsAre(archive.filename().string()));
}

TEST_F(DiagnosticsLogTest, AFailedArchiverFailsTheExportAndLeavesNoWorkingFolder) {
    DiagnosticsLog log = makeLog(files);
    const core::LauncherError failure =
        core::LauncherError::storageFailure("diagnostics archive failed (zip 1)");
    fs::path archivedFolder;
    // Takes the place of the zip step. It keeps the working folder's path and checks that the
    // summary was already written there, so the later emptiness check is about a folder that
    // really existed.
    auto failing = [&](const fs::path& source, const fs::path&) {
        archivedFolder = source;
        EXPECT_TRUE(fs::exists(source / "summary.txt"));
        throw failure;
    };
    // EXPECT_THROW checks only the type, so the inner handler compares the value first and then
    // rethrows for the outer check.
    EXPECT_THROW(
        {
            try {
                run(log.exportArchive(downloads(), "summary", failing));
            } catch (const core::LauncherError& error) {
                EXPECT_EQ(error, failure);
                throw;
            }
        },
        core::LauncherError);
    EXPECT_FALSE(archivedFolder.empty());
    EXPECT_TRUE(namesIn(temporaryRoot()).empty());

    // The zip archiver's own write failing leaves no partial archive behind either.
    files.injectFailure(base::FaultInjectingFileSystem::Operation::replaceAtomically, std::nullopt,
                        base::SystemError::fromErrno(ENOSPC));
    // The file system's error comes out as a SystemError, not converted to a LauncherError.
    EXPECT_THROW(run(log.exportArchive(downloads(), "summary")), base::SystemError);
    EXPECT_TRUE(namesIn(downloads()).empty());
    EXPECT_TRUE(namesIn(temporaryRoot()).empty());
}

TEST(DiagnosticsLogShutdownTest, ShutdownDrainsAnOwnWorkerAndThenTakesNoLines) {
    base::TemporaryDirectory home;
    base::LiveFileSystem files;
    SettableClock clock{kChristmasEvening};
    // This log owns a real worker instead of sharing the manual executor. It is declared last so
    // that it is destroyed before the clock, file system and folder it works with.
    DiagnosticsLog log(home.path() / "Logs", clock, base::TimeZone::utc(), files, home.path(),
                       std::make_unique<base::SerialExecutor>());
    for (int i = 0; i < 200; ++i) {
        log.record(DiagnosticCategory::system, "line " + std::to_string(i));
    }
    EXPECT_TRUE(log.shutdown());
    log.record(DiagnosticCategory::system, "after shutdown");

    const std::string text = readFile(home.path() / "Logs" / "app-2026-12-25.log");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 200);
    EXPECT_TRUE(text.ends_with("[system] line 199\n"));
}

TEST_F(DiagnosticsLogTest, LinesStillQueuedWhenTheWaitRunsOutAreDropped) {
    DiagnosticsLog log = makeLog(files);
    log.record(DiagnosticCategory::system, "queued");
    // With a wait of zero the line is still queued, so shutdown() reports false. Running the
    // executor afterwards must not write it late; even the log folder is never created.
    EXPECT_FALSE(log.shutdown(0ms)); // the manual executor runs nothing meanwhile
    executor.runUntilIdle();
    EXPECT_FALSE(fs::exists(logs()));
}

} // namespace
} // namespace velmora::diagnostics
