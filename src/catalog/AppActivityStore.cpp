/*
 * Keeps the activity document in memory and mirrors each change to disk. Every public operation
 * first moves to the executor and then calls loadIfNeeded(), which settles document_ and writable_
 * for the rest of the run. The recording methods change a copy and hand it to write(), which
 * adopts the copy only once the file has been replaced, so a failed write leaves memory as it was.
 * Because loaded_, document_ and writable_ have no lock, they must only be touched after the move
 * to the executor.
 */
#include "catalog/AppActivityStore.h"

#include "base/Json.h"
#include "base/JsonWriter.h"
#include "base/SystemError.h"
#include "base/Uuid.h"
#include "core/model/LauncherError.h"
#include "storage/SchemaVersionHeader.h"
#include "storage/StoredBytes.h"

#include <chrono>
#include <utility>

namespace velmora::catalog {

namespace {

constexpr int kPreservationAttempts = 10;

// The file keeps whole seconds; so does the document in memory, so that it compares equal to
// what a later run reads back.
base::WallTime wholeSeconds(base::WallTime time) {
    // Rounds down, also before the epoch: 12.7 s becomes 12 s and -0.5 s becomes -1 s.
    return std::chrono::floor<std::chrono::seconds>(time);
}

} // namespace

AppActivityStore::AppActivityStore(base::Executor& executor, std::filesystem::path directory,
                                   base::FileSystem& fileManager,
                                   storage::StoreDiagnosticHandler onDiagnostic)
    : executor_(executor), directory_(std::move(directory)), fileManager_(fileManager),
      onDiagnostic_(std::move(onDiagnostic)) {}

base::Task<void> AppActivityStore::recordFirstSeen(std::vector<std::string> ids,
                                                   base::WallTime at) {
    co_await base::resumeOn(executor_);
    loadIfNeeded();
    const base::WallTime date = wholeSeconds(at);
    AppActivityDocument next = documentOrNew(date);
    for (auto& id : ids) {
        // try_emplace leaves an existing entry alone, so repeated identifiers and later calls keep
        // the earliest recorded date.
        next.apps.try_emplace(std::move(id), AppActivityEntry{date, std::nullopt});
    }
    // Without a document even an empty list goes on to write(), which stores the setup date. After
    // a load that barred writing document_ is empty too, so such a call throws.
    if (document_ && next == *document_) {
        co_return;
    }
    write(next);
}

base::Task<void> AppActivityStore::recordLaunchFromLauncher(std::string id, base::WallTime at) {
    co_await base::resumeOn(executor_);
    loadIfNeeded();
    const base::WallTime date = wholeSeconds(at);
    AppActivityDocument next = documentOrNew(date);
    auto [entry, added] =
        next.apps.try_emplace(std::move(id), AppActivityEntry{date, std::nullopt});
    // Set for new and existing entries alike; a new one gets the same time for both dates, an old
    // one keeps its firstSeenAt.
    entry->second.lastLaunchedFromLauncherAt = date;
    write(next);
}

base::Task<std::optional<AppActivityDocument>> AppActivityStore::snapshot() {
    co_await base::resumeOn(executor_);
    loadIfNeeded();
    co_return document_;
}

AppActivityDocument AppActivityStore::documentOrNew(base::WallTime installedAt) const {
    if (document_) {
        return *document_;
    }
    AppActivityDocument document;
    document.installedAt = installedAt;
    return document;
}

void AppActivityStore::loadIfNeeded() {
    if (loaded_) {
        return;
    }
    // Set before reading, so that an early return or a failure below is not retried by the next
    // operation.
    loaded_ = true;
    base::Bytes bytes;
    try {
        bytes = fileManager_.readAll(directory_ / kFileName);
    } catch (const base::SystemError& error) {
        // A missing file is the normal first run: document_ stays empty and writing stays allowed.
        if (!storage::StoredBytes::isMissing(error)) {
            writable_ = false; // unreadable: leave it alone for this run
        }
        return;
    }
    // Without a readable version the file is judged by the full decode below.
    if (const auto header = storage::SchemaVersionHeader::decode(bytes);
        header && header->schemaVersion > AppActivityDocument::kSchemaVersion) {
        writable_ = false; // a newer version's file is never overwritten
        return;
    }
    try {
        auto document = AppActivityDocument::decode(bytes);
        // A file that decodes but has an older version number, such as 0, is treated like a
        // damaged one and falls through to preserve().
        if (document.schemaVersion == AppActivityDocument::kSchemaVersion) {
            document_ = std::move(document);
            return;
        }
    } catch (const base::JsonDecodeError&) {
    }
    preserve(bytes);
}

void AppActivityStore::preserve(const base::Bytes& bytes) {
    try {
        for (int attempt = 0; attempt < kPreservationAttempts; ++attempt) {
            // Each attempt draws a new random name, so an earlier preserved copy is not replaced;
            // after ten unsuccessful attempts writing is barred.
            const auto name = "app-activity.corrupt." + base::Uuid::random().text() + ".json";
            if (storage::StoredBytes::createExclusively(bytes, directory_ / name, fileManager_,
                                                        "corrupt app-activity.corrupt.json",
                                                        "corrupt preservation copy")) {
                return; // the next write may replace the damaged file
            }
        }
    } catch (const core::LauncherError&) {
    }
    writable_ = false; // without a copy the damaged bytes must not be overwritten
}

void AppActivityStore::write(const AppActivityDocument& document) {
    if (!writable_) {
        throw core::LauncherError::storageFailure("app activity is not writable this run");
    }
    base::Bytes bytes;
    try {
        // Encoding comes before any change on disk, so a bad identifier leaves the old file
        // untouched.
        bytes = document.encode();
    } catch (const base::JsonEncodeError&) {
        throw core::LauncherError::storageFailure("app activity identifier is not valid UTF-8");
    }
    const std::filesystem::path path = directory_ / kFileName;
    base::ReplaceResult replaced;
    try {
        fileManager_.createDirectories(directory_);
        replaced = fileManager_.replaceAtomically(path, bytes, 0600);
    } catch (const base::SystemError& error) {
        throw core::LauncherError::storageFailure("could not write app activity: " +
                                                  error.localizedDescription());
    }
    // In place, so written, even when the folder sync could not confirm it.
    document_ = document;
    storage::reportUnconfirmedDurability(onDiagnostic_, path, replaced);
}

} // namespace velmora::catalog
