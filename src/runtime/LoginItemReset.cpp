/*
 * Clears the remembered login item registration after a migration, driven by a marker in the store
 * directory. The steps run in a fixed order: save the changed preferences, make them effective,
 * remove the marker. Because the marker goes last, a run that stops earlier is repeated at the
 * next start.
 */
#include "runtime/LoginItemReset.h"

#include "runtime/ErrorIdentity.h"
#include "storage/StoreMigration.h"

namespace velmora::runtime {

using diagnostics::DiagnosticCategory;

base::Task<void> resetLoginItemFlagAfterMigration(std::filesystem::path storeDirectory,
                                                  coordinator::AppServices* services,
                                                  storage::PreferencesStore* preferencesStore,
                                                  base::FileSystem& fileManager,
                                                  diagnostics::DiagnosticSink log) {
    auto note = [&log](DiagnosticCategory category, std::string message) {
        if (log) {
            log(category, std::move(message));
        }
    };
    if (!fileManager.exists(storeDirectory / storage::StoreMigration::markerFileName)) {
        co_return;
    }
    // Tested after the marker, so a start with nothing to reset ends above whether or not these
    // two are there.
    if (services == nullptr || preferencesStore == nullptr) {
        co_return; // the marker stays
    }
    core::PreferencesDocument reset = services->effectivePreferences();
    reset.loginItemRegistered = false;
    std::exception_ptr saveFailure;
    try {
        co_await preferencesStore->save(reset);
    } catch (...) {
        saveFailure = std::current_exception();
    }
    // Returning here keeps the effective preferences as they were, with the flag as it stood
    // before the failed save.
    if (saveFailure) {
        note(DiagnosticCategory::error,
             "login item flag not reset after migration: " + ErrorIdentity::of(saveFailure).text());
        co_return;
    }
    services->setEffectivePreferences(reset);
    try {
        storage::StoreMigration::removeLoginItemResetMarker(storeDirectory, fileManager);
    } catch (...) {
        // The flag is already off in the store and in the effective preferences; with the marker
        // left behind, the next start saves it off once more.
        note(DiagnosticCategory::error,
             "migration marker not removed: " + ErrorIdentity::of(std::current_exception()).text());
        co_return;
    }
    note(DiagnosticCategory::system, "login item flag reset after migration");
}

} // namespace velmora::runtime
