#pragma once

#include "base/Clock.h"
#include "base/FileSystem.h"
#include "base/Task.h"
#include "coordinator/AppServices.h"
#include "coordinator/LayoutCoordinator.h"
#include "core/model/CatalogSnapshot.h"
#include "diagnostics/DiagnosticSink.h"
#include "legacy/LegacyLaunchpadReading.h"
#include "legacy/LegacyLayout.h"
#include "legacy/LegacyLayoutProbe.h"
#include "runtime/PreferencesUpdate.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace velmora::runtime {

// The runtime's two operations on the earlier launcher's layout: the probe that says whether
// it can be read and how well it matches the installed applications, and the restore that
// replaces the layout by it after keeping a copy of the current one. Main thread; the shell
// awaits both. Every line goes to the context's log in category `legacy`.
struct LegacyLayoutRestore {
    LegacyLayoutRestore() = delete;

    // What the operations use of the runtime, as it stands when an operation starts. Pointers
    // are not owned and are null for what the runtime has not built; what they name must
    // outlive the operation.
    struct Context {
        const legacy::LegacyLaunchpadReading* reader = nullptr;
        std::optional<core::CatalogSnapshot> currentSnapshot = std::nullopt;
        coordinator::LayoutCoordinator* coordinator = nullptr;
        const coordinator::AppServices* services = nullptr;
        bool isFirstOpen = false;
        std::optional<std::filesystem::path> storeDirectory = std::nullopt;
        // Brings the launcher view to rest: cancels a drag in flight, clears the selection
        // without rendering, then ends editing and commits the edit session (no dismissal, no
        // animated reflow) when the scene is editing, else renders without animated reflow.
        // Empty without a view controller.
        std::function<void()> bringViewToRest = {};
        // Renders the launcher view without animated reflow; empty without a view controller.
        std::function<void()> renderView = {};
        PreferencesUpdate updatePreferences = {};
        diagnostics::DiagnosticSink log = {};
        base::FileSystem* fileManager = nullptr; // the store's file system
        const base::WallClock* clock = nullptr;  // dates the backup's name
    };

    // Probes the earlier layout against the current snapshot and logs
    // "probe (<trigger>): <outcome>"; nothing (and no line) without a reader, a snapshot or a
    // writable coordinator.
    static base::Task<std::optional<legacy::LegacyLayoutProbe>> probe(std::string trigger,
                                                                      Context context);
    // The probe with the trigger "first open", only on the first open and while the restore
    // prompt was never shown; otherwise nothing.
    static base::Task<std::optional<legacy::LegacyLayoutProbe>> probeOnFirstOpen(Context context);
    // Brings the view to rest, builds the replacement for `layout` over the current snapshot
    // and has the coordinator replace the layout once the backup of the layout in force is
    // written (BeforeRestoreBackup), then switches the sort order to custom and renders.
    // Throws LauncherError(storageFailure "the layout is not ready") before changing anything
    // without a coordinator, snapshot or store directory; rethrows the coordinator's or the
    // backup's error, after logging "restore failed: ", with the layout left as it was.
    static base::Task<void> restore(legacy::LegacyLayout layout, Context context);
};

} // namespace velmora::runtime
