/*
 * Probes the earlier launcher's layout and replaces the current one by it, working on a Context
 * the caller fills in. A probe that lacks a precondition returns nothing, whereas a restore
 * throws. The restore settles the view, plans the new document, hands it to the coordinator with a
 * backup step, and updates the sort order and the view after the coordinator has succeeded.
 */
#include "runtime/LegacyLayoutRestore.h"

#include "core/model/LauncherError.h"
#include "core/model/SortMode.h"
#include "legacy/LegacyRestorePlanner.h"
#include "runtime/BeforeRestoreBackup.h"
#include "runtime/ErrorDescription.h"

#include <exception>
#include <utility>

namespace velmora::runtime {
namespace {

using diagnostics::DiagnosticCategory;

void note(const LegacyLayoutRestore::Context& context, std::string line) {
    if (context.log) {
        context.log(DiagnosticCategory::legacy, std::move(line));
    }
}

} // namespace

base::Task<std::optional<legacy::LegacyLayoutProbe>> LegacyLayoutRestore::probe(std::string trigger,
                                                                                Context context) {
    if (context.reader == nullptr || !context.currentSnapshot || context.coordinator == nullptr ||
        context.coordinator->isReadOnly()) {
        co_return std::nullopt;
    }
    // The snapshot is moved out of the context, which is a by-value parameter; after this line
    // just the log is used.
    legacy::LegacyLayoutProbe result =
        co_await context.reader->probe(std::move(*context.currentSnapshot));
    note(context, "probe (" + trigger + "): " + result.diagnosticDescription());
    co_return result;
}

base::Task<std::optional<legacy::LegacyLayoutProbe>>
LegacyLayoutRestore::probeOnFirstOpen(Context context) {
    if (!context.isFirstOpen || context.services == nullptr ||
        context.services->effectivePreferences().legacyRestorePromptShown) {
        co_return std::nullopt;
    }
    co_return co_await probe("first open", std::move(context));
}

base::Task<void> LegacyLayoutRestore::restore(legacy::LegacyLayout layout, Context context) {
    if (context.coordinator == nullptr || !context.currentSnapshot || !context.storeDirectory ||
        context.fileManager == nullptr || context.clock == nullptr) {
        throw core::LauncherError::storageFailure("the layout is not ready");
    }
    // Comes before planning, so an open edit session is committed ahead of the replacement and not
    // on top of it.
    if (context.bringViewToRest) {
        context.bringViewToRest();
    }
    core::LayoutDocument replacement = legacy::LegacyRestorePlanner::document(
        layout, *context.currentSnapshot, context.coordinator->mainScreenCapacity());
    // Counted now because `replacement` is moved into the coordinator below, before the success
    // line is logged.
    const std::size_t pages = replacement.pages.size();
    const std::size_t folders = replacement.folders.size();

    // By value: the coordinator holds the step in its own queue.
    auto backup = [directory = *context.storeDirectory, clock = context.clock,
                   files = context.fileManager,
                   log = context.log](const core::LayoutDocument& committed) {
        const std::string name =
            BeforeRestoreBackup::write(committed, directory, clock->now(), *files);
        if (log) {
            log(DiagnosticCategory::legacy, "backup written: " + name);
        }
    };
    std::exception_ptr failure;
    try {
        co_await context.coordinator->restoreLegacyLayout(std::move(replacement), backup);
    } catch (...) {
        failure = std::current_exception();
    }
    // Rethrowing here skips the sort order change and the final render, which belong to a
    // successful restore.
    if (failure) {
        note(context, "restore failed: " + errorDescription(failure));
        std::rethrow_exception(failure);
    }
    note(context,
         "restored pages=" + std::to_string(pages) + " folders=" + std::to_string(folders));

    // Without services the present sort order cannot be read, so the update is made anyway; when
    // it is already custom, no update is made.
    if ((context.services == nullptr ||
         context.services->effectivePreferences().sortMode != core::SortMode::custom) &&
        context.updatePreferences) {
        co_await context.updatePreferences([](core::PreferencesDocument& preferences) {
            preferences.sortMode = core::SortMode::custom;
        });
    }
    if (context.renderView) {
        context.renderView();
    }
}

} // namespace velmora::runtime
