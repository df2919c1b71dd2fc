#pragma once

#include "base/Bytes.h"
#include "base/Executor.h"
#include "base/FileSystem.h"
#include "base/Task.h"
#include "base/WallTime.h"
#include "catalog/AppActivityDocument.h"
#include "storage/StoreDiagnostics.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::catalog {

// Keeps "app-activity.json" in the store directory. An actor: it loads the file once, on first
// use; it never overwrites a file of a newer schema, preserves a damaged file before starting
// afresh, and refuses to write for the rest of the run when the file cannot be read.
class AppActivityStore {
public:
    // A store for `directory`, unloaded and writable; reads nothing yet. `onDiagnostic` hears
    // of a write whose durability could not be confirmed, on `executor`.
    AppActivityStore(base::Executor& executor, std::filesystem::path directory,
                     base::FileSystem& fileManager,
                     storage::StoreDiagnosticHandler onDiagnostic = {});

    AppActivityStore(const AppActivityStore&) = delete;
    AppActivityStore& operator=(const AppActivityStore&) = delete;

    // Adds an entry first seen `at` for every identifier without one; writes only when
    // something was added (or when no document existed). Throws LauncherError (storageFailure),
    // also for an identifier that is not valid UTF-8, and then records none of them.
    base::Task<void> recordFirstSeen(std::vector<std::string> ids, base::WallTime at);

    // Stamps the launch of `id` from the launcher `at`, adding its entry when missing, and
    // writes. Throws LauncherError (storageFailure), also when `id` is not valid UTF-8.
    base::Task<void> recordLaunchFromLauncher(std::string id, base::WallTime at);

    // The current document; nothing before anything was recorded or when the file could not
    // be used.
    base::Task<std::optional<AppActivityDocument>> snapshot();

    static constexpr std::string_view kFileName = "app-activity.json";

private:
    void loadIfNeeded();
    void preserve(const base::Bytes& bytes);
    void write(const AppActivityDocument& document);
    AppActivityDocument documentOrNew(base::WallTime installedAt) const;

    base::Executor& executor_; // owned by the composition root
    std::filesystem::path directory_;
    base::FileSystem& fileManager_; // owned by the composition root
    bool loaded_ = false;
    std::optional<AppActivityDocument> document_ = std::nullopt;
    bool writable_ = true;
    storage::StoreDiagnosticHandler onDiagnostic_ = {};
};

} // namespace velmora::catalog
