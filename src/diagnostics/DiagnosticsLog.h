#pragma once

#include "base/Clock.h"
#include "base/Executor.h"
#include "base/FileSystem.h"
#include "base/SerialExecutor.h"
#include "base/Task.h"
#include "base/TimeZone.h"
#include "diagnostics/DiagnosticCategory.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::diagnostics {

// The daily diagnostics log: every line goes, in the order recorded, to the day's file
// "app-<yyyy-MM-dd>.log" in its folder (created 0700, files 0600, appended with O_APPEND) as
// "<ISO 8601 time with milliseconds> [<category>] <message>", the message redacted and its
// control characters escaped. Seven days of files are kept. An actor: its work runs one item
// at a time on its executor. The clock and the file system must outlive it and its work.
class DiagnosticsLog {
public:
    // Makes an archive of the folder `source` at `archive`; throws on failure.
    using Archiver = std::function<void(const std::filesystem::path& source,
                                        const std::filesystem::path& archive)>;

    // A log of the day files in `directory`, dated by `clock` in `timeZone`, whose exports make
    // their working folder inside `temporaryRoot`; it runs on `executor`, which someone else
    // owns and drains (a test's manual executor).
    DiagnosticsLog(std::filesystem::path directory, const base::WallClock& clock,
                   base::TimeZone timeZone, base::FileSystem& fileManager,
                   std::filesystem::path temporaryRoot, base::Executor& executor);
    // The same on a worker of its own, which shutdown() drains and joins.
    DiagnosticsLog(std::filesystem::path directory, const base::WallClock& clock,
                   base::TimeZone timeZone, base::FileSystem& fileManager,
                   std::filesystem::path temporaryRoot,
                   std::unique_ptr<base::SerialExecutor> worker);
    // Shuts an own worker down (see shutdown()); work queued on a foreign executor stays safe
    // to run or drop.
    ~DiagnosticsLog();

    DiagnosticsLog(const DiagnosticsLog&) = delete;
    DiagnosticsLog& operator=(const DiagnosticsLog&) = delete;

    // Queues one line, written after every line queued before it; returns at once and never
    // fails to the caller (a line that cannot be written is lost). Any thread.
    void record(DiagnosticCategory category, std::string message);
    // Completes once every line recorded before it has been written (or lost).
    base::Task<void> flush();
    // Deletes the day files older than six days before today; other names stay untouched.
    base::Task<void> pruneOldFiles();
    // The day files of the folder, ascending by name (and so by date); empty when the folder
    // cannot be read.
    base::Task<std::vector<std::filesystem::path>> logFiles();
    // Packs the day files and `summary` (redacted, as "summary.txt") into
    // "Velmora-diagnostics-<stamp>.zip" in `destination` with `archiver`, and answers its path.
    // Throws the first failure; the working folder is removed on every path.
    base::Task<std::filesystem::path> exportArchive(std::filesystem::path destination,
                                                    std::string summary, Archiver archiver);
    // The same with the zip archiver over the log's file system.
    base::Task<std::filesystem::path> exportArchive(std::filesystem::path destination,
                                                    std::string summary);

    // Stops taking lines and waits up to `bound` for the queued work to finish; lines still
    // waiting after that are dropped. Then joins an own worker. True when everything queued
    // was done in time; a second call answers the same. Not from the log's executor. After it
    // the log takes no lines, flush, pruning and listing do nothing, and an export fails.
    bool shutdown(std::chrono::milliseconds bound = std::chrono::seconds(1));

    // The name prefix of the export's folder and archive, before the stamp.
    static constexpr std::string_view exportPrefix = "Velmora-diagnostics-";
    // The summary's file name inside the export.
    static constexpr std::string_view summaryFileName = "summary.txt";
    // The prefix of the export's working folder; mkdtemp adds six random characters.
    static constexpr std::string_view workingFolderPrefix = "diagnostics-";

private:
    struct State;

    static base::Task<void> hopTo(std::shared_ptr<State> state);
    static base::Task<void> pruneOn(std::shared_ptr<State> state);
    static base::Task<std::vector<std::filesystem::path>> listOn(std::shared_ptr<State> state);
    static base::Task<std::filesystem::path> exportOn(std::shared_ptr<State> state,
                                                      std::filesystem::path destination,
                                                      std::string summary, Archiver archiver);

    // Owned only when given at construction; joined by shutdown().
    std::unique_ptr<base::SerialExecutor> ownWorker_ = nullptr;
    // Shared with the queued work, so that work outliving the log stays safe.
    std::shared_ptr<State> state_ = nullptr;
    bool isShutDown_ = false;
    bool drainedInTime_ = false; // what shutdown() answered
};

} // namespace velmora::diagnostics
