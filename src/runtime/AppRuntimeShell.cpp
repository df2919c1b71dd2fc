// The runtime's operations for the product shell: the earlier launcher's layout, probed and
// restored, and the login item registered once. Their work is done by LegacyLayoutRestore and
// LoginItemRegistration over what the runtime has built.
#include "runtime/AppRuntime.h"

#include "runtime/LoginItemRegistration.h"

#include <utility>

namespace velmora::runtime {

// Needs the background worker, so resolveStoreDirectory() must have run before.
void AppRuntime::makeLegacyReader() {
    // Reads a private copy of the database on the background worker, which outlives it.
    catalog_.legacyReader = std::make_unique<legacy::LegacyLaunchpadReader>(
        legacy::LegacyLaunchpadReader::systemDirectory(platform_.homeDirectory),
        platform_.temporaryRoot, *platform_.fileSystem, *workers_.background);
}

// Static, with the handle taken by value, so the coroutine's frame owns the handle and nothing
// reads the runtime before the test. When the runtime is gone, the task completes without changing
// anything.
base::Task<void> AppRuntime::updatePreferencesIfAlive(base::WeakPtr<AppRuntime> self,
                                                      PreferencesChange change) {
    if (self) {
        co_await self->updatePreferences(std::move(change));
    }
}

// The lambda is a plain function that copies its handle into the coroutine's parameter. Were the
// lambda itself the coroutine, its capture would vanish with the closure while the task might
// still be suspended.
PreferencesUpdate AppRuntime::weakPreferencesUpdate() {
    return [self = weakFactory_.weak()](PreferencesChange change) {
        return updatePreferencesIfAlive(self, std::move(change));
    };
}

// Built anew for each operation, so the snapshot is the one current at the call. Parts that
// bootstrap has not built yet go in as null pointers.
LegacyLayoutRestore::Context AppRuntime::legacyRestoreContext() {
    LegacyLayoutRestore::Context context;
    context.reader = catalog_.legacyReader.get();
    context.currentSnapshot = catalogRefresh_.currentSnapshot();
    context.coordinator = documents_.coordinator.get();
    context.services = documents_.services.get();
    context.isFirstOpen = isFirstOpen_;
    context.storeDirectory = storeDirectory_;
    // Without a view, both view callbacks stay unset.
    if (presentation::LauncherViewController* view = launcher_.viewController.get()) {
        context.bringViewToRest = [view] {
            view->cancelInFlightDrag("restore");
            view->clearSelection(false);
            // An open edit session is left first and then committed, so it does not stay open
            // across the restore; outside editing, a render is enough to show the cleared
            // selection.
            if (view->scene().isEditing) {
                view->leaveEditMode();
                view->commitEditSession(std::nullopt, false);
            } else {
                view->render(false);
            }
        };
        context.renderView = [view] { view->render(false); };
    }
    context.updatePreferences = weakPreferencesUpdate();
    context.log = diagnostics_.sink();
    context.fileManager = platform_.fileSystem;
    context.clock = platform_.wallClock;
    return context;
}

base::Task<std::optional<legacy::LegacyLayoutProbe>>
AppRuntime::probeLegacyLayout(std::string trigger) {
    return LegacyLayoutRestore::probe(std::move(trigger), legacyRestoreContext());
}

base::Task<std::optional<legacy::LegacyLayoutProbe>> AppRuntime::probeLegacyLayoutOnFirstOpen() {
    return LegacyLayoutRestore::probeOnFirstOpen(legacyRestoreContext());
}

base::Task<void> AppRuntime::restoreLegacyLayout(legacy::LegacyLayout layout) {
    return LegacyLayoutRestore::restore(std::move(layout), legacyRestoreContext());
}

base::Task<LoginItemService::Outcome>
AppRuntime::registerLoginItemIfNeeded(ShellServices* shellServices) {
    return LoginItemRegistration::registerIfNeeded(LoginItemRegistration::Context{
        .services = documents_.services.get(),
        .shellServices = shellServices,
        .updatePreferences = weakPreferencesUpdate(),
        .log = diagnostics_.sink(),
    });
}

} // namespace velmora::runtime
