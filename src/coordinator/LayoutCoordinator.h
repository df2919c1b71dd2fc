#pragma once

#include "base/Executor.h"
#include "base/Task.h"
#include "base/Uuid.h"
#include "core/model/AppIDSet.h"
#include "core/model/CatalogSnapshot.h"
#include "core/model/ContainerID.h"
#include "core/model/FolderPage.h"
#include "core/model/LauncherError.h"
#include "core/model/LayoutDocument.h"
#include "core/model/LayoutFolder.h"
#include "core/model/LayoutMutation.h"
#include "core/model/ReconcileDiagnostics.h"
#include "storage/LayoutStore.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::coordinator {

// The one owner of the layout while the program runs: the committed document (what the store
// holds), the draft of an open edit session, and the store that persists the committed document.
// Every change (a mutation, a reconciliation with the catalog, the restore of an earlier layout)
// runs through one first-in, first-out chain of operations on the main executor: operations run
// in call order and never overlap, although one may pause while its save is in flight. An
// operation's error reaches its caller and never stops the chain. beginEdit and cancelEdit act at
// once, also while an operation waits for the store; the operations re-check the draft after each
// save for that reason.
//
// Main thread only. Diagnostic lines and persistence failures are delivered synchronously from
// inside the operation that causes them, so a handler must not call back into the coordinator
// (the runtime's handler only posts the line onward). The coordinator must outlive every
// operation it has queued; at shutdown let the main executor drain.
class LayoutCoordinator {
public:
    using DiagnosticHandler = std::function<void(const std::string& line)>;
    using PersistenceFailureHandler = std::function<void(const core::LauncherError& error)>;
    // Keeps a copy of the current committed document before a restore replaces it; throws when
    // no copy could be kept.
    using Backup = std::function<void(const core::LayoutDocument& committed)>;

    // The coordinator of `document`, as loaded by `store`; `readOnly` refuses every write.
    // Operations run on `mainExecutor`. Both must outlive the coordinator.
    LayoutCoordinator(core::LayoutDocument document, storage::LayoutStore& store, bool readOnly,
                      base::Executor& mainExecutor);
    LayoutCoordinator(const LayoutCoordinator&) = delete;
    LayoutCoordinator& operator=(const LayoutCoordinator&) = delete;

    // Queues `mutation`: applied to the draft while a session is open, else to the committed
    // document, which is validated and saved.
    base::Task<void> apply(core::LayoutMutation mutation);
    // Opens an edit session on a copy of the committed document unless read-only or one is open.
    void beginEdit();
    // Queues the commit of the draft: validate, save when changed, close the session, replay the
    // catalog held back meanwhile.
    base::Task<void> commitEdit();
    // Drops the draft at once and queues the replay of the held-back catalog; a failure of that
    // replay goes to onPersistenceFailure.
    void cancelEdit();
    // Queues a reconciliation with `snapshot`; while a session is open the snapshot is held back
    // (and with `applyDuringEdit` its applications become the installed set at once).
    base::Task<void> reconcile(core::CatalogSnapshot snapshot, bool applyDuringEdit);
    // Queues the replacement of the whole arrangement by `document`, after committing an open
    // session and after `backup` has kept the current committed document.
    base::Task<void> restoreLegacyLayout(core::LayoutDocument document, Backup backup);

    // The state summary that ends every diagnostic line; measured against `catalog`, else the
    // snapshot last reconciled.
    std::string
    diagnosticSummary(const std::optional<core::CatalogSnapshot>& catalog = std::nullopt) const;
    // The stored index in `container` of the current document for an insertion before the
    // visible item at `visibleIndex`, the excluded items counted as taken out; nothing when the
    // container is not in the current document.
    std::optional<std::int64_t>
    persistentInsertionIndex(const core::ContainerID& container, std::int64_t visibleIndex,
                             const core::AppIDSet& catalog,
                             const std::optional<std::string>& excludingApp = std::nullopt,
                             const core::AppIDSet& excludingApps = {},
                             const std::optional<base::Uuid>& excludingFolder = std::nullopt) const;
    // The pages of `folder` as the user sees them against `catalog`; never empty.
    std::vector<core::FolderPage> visibleFolderPages(const core::LayoutFolder& folder,
                                                     const core::AppIDSet& catalog) const;

    // The accepted document: its revision is the store's, or the one a failed save tried.
    const core::LayoutDocument& committed() const { return committed_; }
    // The draft of the open edit session; nothing when idle.
    const std::optional<core::LayoutDocument>& draft() const { return draft_; }
    // Whether every write is refused.
    bool isReadOnly() const { return isReadOnly_; }
    // The newest snapshot that arrived during the open session, replayed when it ends.
    const std::optional<core::CatalogSnapshot>& pendingCatalogSnapshot() const {
        return pendingCatalogSnapshot_;
    }
    // The counts of the last reconciliation against the committed document.
    const core::ReconcileDiagnostics& lastReconcileDiagnostics() const {
        return lastReconcileDiagnostics_;
    }
    // The snapshot last reconciled into the committed document.
    const std::optional<core::CatalogSnapshot>& diagnosticCatalog() const {
        return diagnosticCatalog_;
    }
    // The applications of the last snapshot taken in; nothing (all installed) before the first.
    const std::optional<core::AppIDSet>& installed() const { return installed_; }
    // How many mutations were queued so far; the first is operation 1.
    std::uint64_t diagnosticOperation() const { return diagnosticOperation_; }
    // Whether a failed reconciliation save forces the next save although nothing changed.
    bool needsPersistenceRetry() const { return needsPersistenceRetry_; }

    // Items one main page shows (columns × rows); read when an operation is queued.
    std::int64_t mainScreenCapacity() const { return mainScreenCapacity_; }
    // Sets the capacity for operations queued from now on (the grid size changed).
    void setMainScreenCapacity(std::int64_t capacity) { mainScreenCapacity_ = capacity; }
    // Receives each diagnostic line; lines are dropped while it is empty.
    DiagnosticHandler onDiagnostic = {};
    // Told when the replay after a cancelled session fails; read when cancelEdit is called.
    PersistenceFailureHandler onPersistenceFailure = {};

private:
    std::int64_t mainScreenCapacity_ = 35;
    // Links `body` into the chain now, behind every operation queued before it, and returns a
    // task that waits for it and rethrows its error.
    base::Task<void> transaction(base::Task<void> body);

    base::Task<void> applyOperation(core::LayoutMutation mutation, std::int64_t capacity);
    base::Task<void> commitOperation();
    base::Task<void> cancelReplayOperation(PersistenceFailureHandler onFailure);
    base::Task<void> reconcileOperation(core::CatalogSnapshot snapshot, std::int64_t capacity,
                                        bool applyDuringEdit);
    base::Task<void> restoreOperation(core::LayoutDocument document, Backup backup,
                                      std::int64_t capacity);

    base::Task<void> lockedApply(const core::LayoutMutation& mutation, std::int64_t capacity);
    base::Task<void> lockedCommit();
    base::Task<void> reconcileLocked(const core::CatalogSnapshot& snapshot, std::int64_t capacity,
                                     bool applyDuringEdit);
    // Takes the held-back snapshot, if any, and reconciles it in the running operation.
    base::Task<void> replayHeldBackCatalog();
    // The same, for a session that failed: the replay's own error is dropped.
    base::Task<void> replayHeldBackCatalogIgnoringErrors();
    // Places the new records into a draft taken from revision `fromRevision` while a
    // reconciliation's save was in flight.
    void updateDraftAfterReconcile(std::uint64_t fromRevision, std::uint64_t toRevision,
                                   bool wasFirstLayout, std::span<const core::AppRecord> records,
                                   std::int64_t capacity, const core::AppIDSet& installed);

    // Hands `event` followed by the summary to onDiagnostic.
    void emit(std::string_view event) const;
    // The document that positions refer to: the draft when open, else the committed one.
    const core::LayoutDocument& currentDocument() const { return draft_ ? *draft_ : committed_; }

    core::LayoutDocument committed_ = {};
    std::optional<core::LayoutDocument> draft_ = std::nullopt;
    bool isReadOnly_ = false;
    storage::LayoutStore& store_;  // not owned
    base::Executor& mainExecutor_; // not owned
    std::optional<core::CatalogSnapshot> pendingCatalogSnapshot_ = std::nullopt;
    core::ReconcileDiagnostics lastReconcileDiagnostics_ = {};
    std::optional<core::CatalogSnapshot> diagnosticCatalog_ = std::nullopt;
    std::optional<core::AppIDSet> installed_ = std::nullopt;
    std::uint64_t diagnosticOperation_ = 0;
    bool needsPersistenceRetry_ = false;
    // Rises with every session opened, so that an operation that waited for a save can tell
    // whether the draft it finds is still the session it started with.
    std::uint64_t editSession_ = 0;
    // The tail of the chain: the last operation queued; waiting for it never throws.
    std::optional<base::TaskHandle<void>> lastTransaction_ = std::nullopt;
};

} // namespace velmora::coordinator
