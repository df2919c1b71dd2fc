#pragma once

#include "base/Executor.h"
#include "base/FileSystem.h"
#include "base/Task.h"
#include "core/model/LauncherError.h"
#include "core/model/PreferencesDocument.h"
#include "storage/PreferencesLoadResult.h"
#include "storage/StoreDiagnostics.h"
#include "storage/StoreWritePolicy.h"

#include <filesystem>
#include <optional>

namespace velmora::storage {

// Keeps the preferences as "preferences.json" in the store directory. It keeps no backup: a
// file it cannot use is left exactly as it is and the run goes on read-only with a fallback
// document that opens the launcher by no trigger. An actor like LayoutStore.
class PreferencesStore {
public:
    // A read-only store for the preferences in `directory`; touches no file. `onDiagnostic`
    // hears of a save whose durability could not be confirmed, on `executor`.
    PreferencesStore(std::filesystem::path directory, base::FileSystem& fileManager,
                     base::Executor& executor, StoreDiagnosticHandler onDiagnostic = {});
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    // Opens or closes the store for writing.
    base::Task<void> configureWritePolicy(StoreWritePolicy policy);
    // Loads the preferences, upgrading the schema-1 form; a first run gets the defaults.
    base::Task<PreferencesLoadResult> load();
    // Validates and writes `document`; the last save wins.
    base::Task<void> save(core::PreferencesDocument document);

    // The default document with every entry trigger off, used when the file cannot be used.
    static core::PreferencesDocument fallbackDocument();

private:
    PreferencesLoadResult loadNow();
    PreferencesLoadResult readOnlyWith(core::LauncherError reason);
    void saveNow(const core::PreferencesDocument& document);

    std::filesystem::path directory_ = {};
    base::FileSystem* fileManager_ = nullptr; // not owned; outlives the store
    StoreWritePolicy writePolicy_ = StoreWritePolicy::readOnly;
    std::optional<core::LauncherError> loadConfirmedReadOnlyReason_ = std::nullopt;
    base::Executor* executor_ = nullptr; // not owned; outlives the store
    StoreDiagnosticHandler onDiagnostic_ = {};
};

} // namespace velmora::storage
