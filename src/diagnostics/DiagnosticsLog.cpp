/*
 * Keeps a diagnostics log in one file per day, deletes old days and bundles the rest into an
 * archive on request. The public calls leave the file work to one executor: record posts a job,
 * and the other requests are coroutines that hop there before they call a State method. Jobs and
 * coroutines hold State by shared pointer, so they do not depend on the log object staying alive.
 * Shutdown first turns new work away, then waits a limited time for the queue, and has the
 * remaining lines skipped if that time runs out.
 */
#include "diagnostics/DiagnosticsLog.h"

#include "base/DateFormat.h"
#include "base/SystemError.h"
#include "base/TemporaryDirectory.h"
#include "core/model/LauncherError.h"
#include "diagnostics/ControlCharacterEscaping.h"
#include "diagnostics/DayFile.h"
#include "diagnostics/DiagnosticsRedaction.h"
#include "diagnostics/ZipArchiver.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <future>
#include <optional>
#include <utility>

namespace velmora::diagnostics {

namespace fs = std::filesystem;

// What the log's work needs; touched only on the executor, except the two flags.
struct DiagnosticsLog::State {
    fs::path directory = {};
    const base::WallClock* clock = nullptr; // not owned
    base::TimeZone timeZone = base::TimeZone::utc();
    base::FileSystem* fileManager = nullptr; // not owned
    fs::path temporaryRoot = {};
    base::Executor* executor = nullptr;                   // not owned
    // Empty until the first line, so the first line of a run counts as a new day and triggers
    // pruning.
    std::optional<std::string> currentDay = std::nullopt; // of the last line recorded
    // Atomic because callers read it on their own threads while shutdown sets it.
    std::atomic<bool> closed = false;    // shut down: new lines are dropped on arrival
    std::atomic<bool> abandoned = false; // shutdown ran out of time: queued lines are dropped

    void recordNow(DiagnosticCategory category, const std::string& message);
    void pruneNow(base::WallTime now);
    std::vector<fs::path> logFilesNow() const;
    fs::path exportNow(const fs::path& destination, const std::string& summary,
                       const Archiver& archiver);
};

namespace {

// A write may take only part of the text, so the loop goes on from where it stopped. A write of
// zero bytes counts as an I/O error; otherwise the loop would never end.
void writeAll(base::WritableFile& file, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const std::size_t wrote = file.write(text.data() + done, text.size() - done);
        if (wrote == 0) {
            throw base::SystemError::fromErrno(EIO);
        }
        done += wrote;
    }
}

} // namespace

void DiagnosticsLog::State::recordNow(DiagnosticCategory category, const std::string& message) {
    if (abandoned) {
        return;
    }
    const base::WallTime now = clock->now();
    const std::string day = base::dateFormat::logDayText(now, timeZone);
    // Pruning runs once per change of day instead of once per line. The day is stored before
    // pruning, so a failed prune is not repeated with every line.
    if (currentDay != day) {
        currentDay = day;
        pruneNow(now);
    }
    // Redacted before escaping: an escape such as "\n" would put a word character against a
    // token and hide its word boundary.
    std::string line = base::dateFormat::logLineTime(now, timeZone);
    line.append(" [");
    line.append(categoryName(category));
    line.append("] ");
    line.append(escapeControlCharacters(DiagnosticsRedaction::apply(message)));
    // Escaping has removed raw line feeds from the message, so this one marks the end of the
    // record.
    line.push_back('\n');
    try {
        // Done for every line, so logging resumes by itself if the folder is removed while the
        // program runs.
        fileManager->createDirectories(directory, 0700);
        fileManager->append(directory / DayFile::nameFor(now, timeZone), line, 0600);
    } catch (...) {
        // A line that cannot be written is lost; logging must never fail its caller.
    }
}

void DiagnosticsLog::State::pruneNow(base::WallTime now) {
    std::vector<std::string> names;
    try {
        names = fileManager->list(directory);
    } catch (...) {
        return;
    }
    // Today and the six days before it stay.
    const base::WallTime cutoff = timeZone.startOfDayBefore(now, 6);
    for (const std::string& name : names) {
        const auto date = DayFile::dateOf(name);
        // Names that are not day files are left alone. With today at 2026-12-25 the cutoff is the
        // start of 2026-12-19: the file of the 19th stays and the file of the 18th goes.
        if (!date || timeZone.startOfDay(*date) >= cutoff) {
            continue;
        }
        try {
            fileManager->remove(directory / name);
        } catch (...) {
            // Tried again on the next day's first line.
        }
    }
}

// A folder that cannot be listed yields an empty list, so an export can still go ahead with just
// the summary.
std::vector<fs::path> DiagnosticsLog::State::logFilesNow() const {
    std::vector<std::string> names;
    try {
        names = fileManager->list(directory);
    } catch (...) {
        return {};
    }
    // The names differ only in a year-month-day date, so sorting them as text puts the oldest day
    // first.
    std::sort(names.begin(), names.end());
    std::vector<fs::path> files;
    for (const std::string& name : names) {
        if (!DayFile::dateOf(name)) {
            continue;
        }
        try {
            // The name alone is not enough: a folder could bear a day file's name.
            if (fileManager->typeOf(directory / name) == base::FileType::regular) {
                files.push_back(directory / name);
            }
        } catch (...) {
            // Gone or unreadable since the listing: not part of the log now.
        }
    }
    return files;
}

fs::path DiagnosticsLog::State::exportNow(const fs::path& destination, const std::string& summary,
                                          const Archiver& archiver) {
    const base::WallTime now = clock->now();
    // Pruned first, so days past the limit do not end up in the archive even if no line has been
    // recorded today.
    pruneNow(now);
    const std::string stamp = base::dateFormat::exportStamp(now, timeZone);
    std::string bundleName(exportPrefix);
    bundleName.append(stamp);

    // A private folder (mkdtemp, 0700) in the shared temporary folder, removed on every path.
    const base::TemporaryDirectory working(temporaryRoot, workingFolderPrefix);
    const fs::path bundle = working.path() / bundleName;
    fileManager->createDirectories(bundle, 0700);

    std::unique_ptr<base::WritableFile> summaryFile =
        fileManager->createExclusive(bundle / summaryFileName, 0600);
    // A null result stands for a file that already exists; it is turned into an exception like the
    // other failures here.
    if (summaryFile == nullptr) {
        throw base::SystemError::fromErrno(EEXIST);
    }
    // The summary comes straight from the caller and has not been through recordNow, so it needs
    // its own redaction.
    writeAll(*summaryFile, DiagnosticsRedaction::apply(summary));
    // Closed before the archiver reads the bundle.
    summaryFile->close();

    // The lines were redacted when they were written; the files are copied as they are.
    for (const fs::path& file : logFilesNow()) {
        fileManager->copyTree(file, bundle / file.filename());
    }

    fileManager->createDirectories(destination, 0700);
    const fs::path archive = destination / (bundleName + ".zip");
    // The archiver has to finish before it returns: the working folder, and the bundle with it, is
    // deleted when this function ends.
    archiver(bundle, archive);
    return archive;
}

// The clock, file system and executor are kept as plain pointers, so they must outlive this log
// and any work still queued on the executor.
DiagnosticsLog::DiagnosticsLog(fs::path directory, const base::WallClock& clock,
                               base::TimeZone timeZone, base::FileSystem& fileManager,
                               fs::path temporaryRoot, base::Executor& executor)
    : state_(std::make_shared<State>()) {
    state_->directory = std::move(directory);
    state_->clock = &clock;
    state_->timeZone = std::move(timeZone);
    state_->fileManager = &fileManager;
    state_->temporaryRoot = std::move(temporaryRoot);
    state_->executor = &executor;
}

DiagnosticsLog::DiagnosticsLog(fs::path directory, const base::WallClock& clock,
                               base::TimeZone timeZone, base::FileSystem& fileManager,
                               fs::path temporaryRoot, std::unique_ptr<base::SerialExecutor> worker)
    : DiagnosticsLog(std::move(directory), clock, std::move(timeZone), fileManager,
                     std::move(temporaryRoot), *worker) {
    // Taken over only after the other constructor has stored the worker's address. Moving the
    // unique_ptr does not move the worker itself, so that address stays valid.
    ownWorker_ = std::move(worker);
}

DiagnosticsLog::~DiagnosticsLog() {
    // Only an owned worker is shut down here. With a borrowed executor, queued lines may still be
    // written after the log object is gone.
    if (ownWorker_ != nullptr && !isShutDown_) {
        shutdown();
    }
}

void DiagnosticsLog::record(DiagnosticCategory category, std::string message) {
    if (state_->closed) {
        return;
    }
    // The job captures the state, not `this`, so it may run after the log is destroyed.
    state_->executor->post([state = state_, category, message = std::move(message)] {
        state->recordNow(category, message);
    });
}

// Does no work of its own: it relies on the executor running jobs in order, so that arriving there
// means the earlier lines have been handled.
base::Task<void> DiagnosticsLog::flush() {
    return hopTo(state_);
}

base::Task<void> DiagnosticsLog::pruneOldFiles() {
    return pruneOn(state_);
}

base::Task<std::vector<fs::path>> DiagnosticsLog::logFiles() {
    return listOn(state_);
}

base::Task<fs::path> DiagnosticsLog::exportArchive(fs::path destination, std::string summary,
                                                   Archiver archiver) {
    return exportOn(state_, std::move(destination), std::move(summary), std::move(archiver));
}

base::Task<fs::path> DiagnosticsLog::exportArchive(fs::path destination, std::string summary) {
    // The default archiver works on the log's own file system and is captured by value, so it
    // lives as long as the function that holds it.
    return exportArchive(std::move(destination), std::move(summary),
                         [archiver = ZipArchiver(*state_->fileManager)](const fs::path& source,
                                                                        const fs::path& archive) {
                             archiver.archive(source, archive);
                         });
}

bool DiagnosticsLog::shutdown(std::chrono::milliseconds bound) {
    // On the executor itself, the marker job posted below could not run while this call waits for
    // it.
    assert(!state_->executor->isCurrent() && "the log cannot wait for itself");
    if (std::exchange(isShutDown_, true)) {
        return drainedInTime_;
    }
    state_->closed = true;
    // Shared with the job, because the wait may give up first and the promise must still exist
    // when the job runs.
    auto drained = std::make_shared<std::promise<void>>();
    std::future<void> done = drained->get_future();
    state_->executor->post([drained] { drained->set_value(); });
    const bool inTime = done.wait_for(bound) == std::future_status::ready;
    if (!inTime) {
        state_->abandoned = true; // the worker skips what is still queued
    }
    // With a borrowed executor this pointer is already null and there is nothing to join.
    ownWorker_.reset(); // joins: at most the write in progress remains
    drainedInTime_ = inTime;
    return inTime;
}

// This and the coroutines below take the state by value: the copy lives in the coroutine frame, so
// a suspended task does not need the log object.
base::Task<void> DiagnosticsLog::hopTo(std::shared_ptr<State> state) {
    if (state->closed) {
        co_return;
    }
    co_await base::resumeOn(*state->executor);
}

base::Task<void> DiagnosticsLog::pruneOn(std::shared_ptr<State> state) {
    if (state->closed) {
        co_return;
    }
    // Everything after this line runs on the executor, the only place where the files and the
    // current day may be touched.
    co_await base::resumeOn(*state->executor);
    state->pruneNow(state->clock->now());
}

base::Task<std::vector<fs::path>> DiagnosticsLog::listOn(std::shared_ptr<State> state) {
    if (state->closed) {
        co_return std::vector<fs::path>{};
    }
    co_await base::resumeOn(*state->executor);
    co_return state->logFilesNow();
}

base::Task<fs::path> DiagnosticsLog::exportOn(std::shared_ptr<State> state, fs::path destination,
                                              std::string summary, Archiver archiver) {
    // Pruning and listing end quietly after shutdown, but an export promises the path of an
    // archive, so it has to fail instead.
    if (state->closed) {
        throw core::LauncherError::storageFailure("the diagnostics log is shut down");
    }
    co_await base::resumeOn(*state->executor);
    co_return state->exportNow(destination, summary, archiver);
}

} // namespace velmora::diagnostics
