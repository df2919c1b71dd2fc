#pragma once

#include "base/FileSystem.h"
#include "base/Task.h"
#include "coordinator/AppServices.h"
#include "diagnostics/DiagnosticSink.h"
#include "storage/PreferencesStore.h"

#include <filesystem>

namespace velmora::runtime {

// After a migration the login item has to be registered again: when the migration left its
// marker in `storeDirectory`, saves the effective preferences with `loginItemRegistered` off
// (making the saved copy the effective one) and removes the marker. Without the marker, the
// services or the store nothing happens. A failure is one `error` line naming the error's
// domain and code; the marker then stays for the next start. Never throws. Start it on the
// main executor; `services`, `preferencesStore` and `fileManager` must outlive it.
base::Task<void> resetLoginItemFlagAfterMigration(std::filesystem::path storeDirectory,
                                                  coordinator::AppServices* services,
                                                  storage::PreferencesStore* preferencesStore,
                                                  base::FileSystem& fileManager,
                                                  diagnostics::DiagnosticSink log);

} // namespace velmora::runtime
