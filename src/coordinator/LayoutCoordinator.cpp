/*
 * Keeps a committed layout and, during an edit session, a draft of it, and runs the changes that
 * may save through one chain of coroutine operations. Calls such as apply, commitEdit and
 * reconcile hand their body to transaction, which queues it behind the previous one, so two bodies
 * never interleave. beginEdit and cancelEdit change the draft at once, outside the chain, so a
 * body must expect a draft to appear or vanish while it awaits a save. A catalog that arrives
 * during a session is held back and replayed when the session ends.
 */
#include "coordinator/LayoutCoordinator.h"

#include "base/DiagnosticLine.h"
#include "core/model/GameCategory.h"
#include "core/model/LayoutDiagnosticSummary.h"
#include "core/model/LayoutItem.h"
#include "core/model/LayoutMutationAlgorithms.h"
#include "core/model/LayoutPositions.h"
#include "core/model/LayoutReconciliation.h"
#include "core/model/ReplaceReason.h"

#include <coroutine>
#include <exception>
#include <utility>

namespace velmora::coordinator {
namespace {

// Suspends until `handle`'s task has finished, then resumes on the awaiting task's executor.
// Never throws: the waiter learns the outcome from the handle.
class CompletionOf {
public:
    explicit CompletionOf(std::optional<base::TaskHandle<void>> handle)
        : handle_(std::move(handle)) {}

    // The first transaction has no predecessor, so an empty handle counts as finished.
    bool await_ready() const { return !handle_ || handle_->isDone(); }
    template <typename Promise> void await_suspend(std::coroutine_handle<Promise> waiter) {
        // The waiter is posted to its own executor instead of being resumed inside the completion
        // callback, so it continues there wherever that callback runs.
        base::Executor* const executor = waiter.promise().executor;
        handle_->onCompletion(
            [waiter, executor] { executor->post([waiter] { waiter.resume(); }); });
    }
    void await_resume() const noexcept {}

private:
    std::optional<base::TaskHandle<void>> handle_ = std::nullopt;
};

// The operation: first wait for the predecessor, whatever its outcome, then run the body.
base::Task<void> afterPredecessor(std::optional<base::TaskHandle<void>> predecessor,
                                  base::Task<void> body) {
    // A predecessor's failure is not looked at here: it belongs to that operation's own caller and
    // must not stop the ones queued behind it.
    co_await CompletionOf(std::move(predecessor));
    co_await std::move(body);
}

// The caller's side: wait for the operation and take its outcome.
base::Task<void> outcomeOf(base::TaskHandle<void> operation) {
    co_await CompletionOf(operation);
    operation.result();
}

// The error field of a diagnostic line: the case name, or "unexpected".
std::string errorCode(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const core::LauncherError& launcherError) {
        return std::string(launcherError.diagnosticCode());
    } catch (...) {
        return "unexpected";
    }
}

// Such a record is only counted: reconciling places it on the main pages like a regular
// application, not in the games folder.
bool isUnconfirmedGame(const core::AppRecord& record) {
    return !record.isAppStoreGame && record.categoryType &&
           core::GameCategory::isGame(*record.categoryType);
}

// All three conditions are needed: a layout with a revision above 0 is not a first layout even
// when it is empty, so it gets new applications appended instead of the first-layout order.
bool isFirstLayout(const core::LayoutDocument& document, const core::AppIDSet& stored) {
    return document.revision == 0 && stored.empty() && document.folders.empty();
}

core::LauncherError readOnlyLayout() {
    return core::LauncherError::readOnlyStore("layout is read-only");
}

} // namespace

LayoutCoordinator::LayoutCoordinator(core::LayoutDocument document, storage::LayoutStore& store,
                                     bool readOnly, base::Executor& mainExecutor)
    : committed_(std::move(document)), isReadOnly_(readOnly), store_(store),
      mainExecutor_(mainExecutor) {}

base::Task<void> LayoutCoordinator::apply(core::LayoutMutation mutation) {
    // The capacity is read now, so a change that waits in the queue still uses the value in force
    // when it was requested.
    return transaction(applyOperation(std::move(mutation), mainScreenCapacity_));
}

void LayoutCoordinator::beginEdit() {
    if (isReadOnly_ || draft_) {
        emit("editBeginRefused");
        return;
    }
    // The copy carries the committed revision, by which a save finishing later recognises a draft
    // that began from the document it replaces.
    draft_ = committed_;
    // The number tells sessions apart when one is cancelled and another begun while a commit is
    // still saving.
    ++editSession_;
    emit("editBegan");
}

base::Task<void> LayoutCoordinator::commitEdit() {
    return transaction(commitOperation());
}

void LayoutCoordinator::cancelEdit() {
    if (!draft_) {
        return;
    }
    // Takes effect at once, without waiting for the chain. A commit already saving works on its
    // own copy and still completes.
    draft_.reset();
    emit("editCancelled");
    // Nobody awaits the replay; its failure reaches the user through the handler alone.
    [[maybe_unused]] auto replay = transaction(cancelReplayOperation(onPersistenceFailure));
}

base::Task<void> LayoutCoordinator::reconcile(core::CatalogSnapshot snapshot,
                                              bool applyDuringEdit) {
    return transaction(
        reconcileOperation(std::move(snapshot), mainScreenCapacity_, applyDuringEdit));
}

base::Task<void> LayoutCoordinator::restoreLegacyLayout(core::LayoutDocument document,
                                                        Backup backup) {
    return transaction(
        restoreOperation(std::move(document), std::move(backup), mainScreenCapacity_));
}

std::string
LayoutCoordinator::diagnosticSummary(const std::optional<core::CatalogSnapshot>& catalog) const {
    // Without a catalog from the caller, the last one reconciled is shown; one that is merely held
    // back is not.
    return core::LayoutDiagnosticSummary::text(committed_, draft_,
                                               {isReadOnly_, needsPersistenceRetry_},
                                               catalog ? catalog : diagnosticCatalog_);
}

std::optional<std::int64_t> LayoutCoordinator::persistentInsertionIndex(
    const core::ContainerID& container, std::int64_t visibleIndex, const core::AppIDSet& catalog,
    const std::optional<std::string>& excludingApp, const core::AppIDSet& excludingApps,
    const std::optional<base::Uuid>& excludingFolder) const {
    return core::LayoutPositions::persistentInsertionIndex(currentDocument(), container,
                                                           visibleIndex, catalog, excludingApp,
                                                           excludingApps, excludingFolder);
}

std::vector<core::FolderPage>
LayoutCoordinator::visibleFolderPages(const core::LayoutFolder& folder,
                                      const core::AppIDSet& catalog) const {
    return core::LayoutPositions::visibleFolderPages(folder, catalog);
}

// A body must not await another transaction: the new one would wait for the chain's last
// operation, which is that body itself or one queued behind it, and neither would finish. Bodies
// therefore call lockedApply, lockedCommit and reconcileLocked directly.
base::Task<void> LayoutCoordinator::transaction(base::Task<void> body) {
    // Started now, not when the caller first awaits, so that the chain keeps call order.
    auto operation =
        base::startTask(mainExecutor_, afterPredecessor(lastTransaction_, std::move(body)));
    // Becomes the predecessor of the next call. After calls A, B and C the bodies run in that
    // order, even if B throws.
    lastTransaction_ = operation;
    return outcomeOf(std::move(operation));
}

base::Task<void> LayoutCoordinator::applyOperation(core::LayoutMutation mutation,
                                                   std::int64_t capacity) {
    // The number appears in both the begin and the result line, so the two can be paired when
    // other events fall between them.
    const std::uint64_t operation = ++diagnosticOperation_;
    emit(base::DiagnosticLine("mutationBegin")
             .add("operation", operation)
             .append(mutation.diagnosticDescription())
             .text());
    std::exception_ptr failure;
    try {
        co_await lockedApply(mutation, capacity);
    } catch (...) {
        failure = std::current_exception();
    }
    base::DiagnosticLine result("mutationResult");
    result.add("operation", operation);
    if (failure) {
        emit(result.add("result", "failed").add("error", errorCode(failure)).text());
        std::rethrow_exception(failure);
    }
    emit(result.add("result", draft_ ? "draft" : "saved").text());
}

base::Task<void> LayoutCoordinator::commitOperation() {
    emit("editCommitBegin");
    std::exception_ptr failure;
    try {
        co_await lockedCommit();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        emit(base::DiagnosticLine("editCommitResult")
                 .add("result", "failed")
                 .add("error", errorCode(failure))
                 .text());
        std::rethrow_exception(failure);
    }
    emit("editCommitResult result=saved");
}

// The handler comes by value, as it was when the session was cancelled, so replacing the member
// later does not change who hears of this failure.
base::Task<void> LayoutCoordinator::cancelReplayOperation(PersistenceFailureHandler onFailure) {
    std::exception_ptr failure;
    try {
        co_await replayHeldBackCatalog();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !onFailure) {
        co_return;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const core::LauncherError& error) {
        onFailure(error);
    } catch (...) {
        onFailure(core::LauncherError::storageFailure("the layout could not be saved"));
    }
}

base::Task<void> LayoutCoordinator::reconcileOperation(core::CatalogSnapshot snapshot,
                                                       std::int64_t capacity,
                                                       bool applyDuringEdit) {
    // The snapshot lives in this coroutine's frame, because reconcileLocked takes it by reference
    // and may suspend during the save.
    co_await reconcileLocked(snapshot, capacity, applyDuringEdit);
}

base::Task<void> LayoutCoordinator::restoreOperation(core::LayoutDocument document, Backup backup,
                                                     std::int64_t capacity) {
    if (isReadOnly_) {
        throw readOnlyLayout();
    }
    // An open session is committed first, so that the backup contains its edits. If that commit
    // throws, neither the backup nor the replacement takes place.
    if (draft_) {
        co_await lockedCommit();
    }
    // An empty backup throws, so nothing is replaced without a copy.
    backup(committed_);
    const core::LayoutMutation replacement = core::LayoutMutation::replaceDocument(
        std::move(document), core::ReplaceReason::legacyRestore);
    co_await lockedApply(replacement, capacity);
}

base::Task<void> LayoutCoordinator::lockedApply(const core::LayoutMutation& mutation,
                                                std::int64_t capacity) {
    if (isReadOnly_) {
        throw readOnlyLayout();
    }
    if (draft_) {
        // The change is tried on a copy, so a mutation that throws leaves the draft as it was.
        // During a session nothing is validated or stored here; that waits for the commit.
        core::LayoutDocument edited = *draft_;
        core::LayoutMutationAlgorithms::apply(mutation, capacity, installed_, edited);
        draft_ = std::move(edited);
        co_return;
    }

    core::LayoutDocument copy = committed_;
    core::LayoutMutationAlgorithms::apply(mutation, capacity, installed_, copy);
    copy.validated();
    // Remembered because committed_ is replaced before the draft is compared. With committed
    // revision 7 and a save returning 8, a draft opened meanwhile still has 7, so it gets the
    // change and moves to 8.
    const std::uint64_t revision = committed_.revision;
    const std::uint64_t saved = co_await store_.save(copy, revision);

    // Reached only when the save succeeded; a save that throws leaves committed_ and the retry
    // flag untouched.
    copy.revision = saved;
    committed_ = std::move(copy);
    needsPersistenceRetry_ = false;
    // A session opened while the save was in flight started from the document just replaced:
    // it gets the same change. A session from any other revision is left alone.
    if (draft_ && draft_->revision == revision) {
        core::LayoutDocument edited = *draft_;
        try {
            core::LayoutMutationAlgorithms::apply(mutation, capacity, installed_, edited);
            edited.revision = saved;
            draft_ = std::move(edited);
        } catch (...) {
            // The draft keeps what the user made of it; the save itself succeeded.
        }
    }
}

base::Task<void> LayoutCoordinator::lockedCommit() {
    if (isReadOnly_) {
        throw readOnlyLayout();
    }
    if (!draft_) {
        co_return;
    }

    // The exception is stored because co_await is not allowed inside a catch handler, and the
    // held-back catalog must be replayed before the error goes on.
    std::exception_ptr invalid;
    try {
        draft_->validated();
    } catch (...) {
        invalid = std::current_exception();
    }
    if (invalid) {
        // An invalid draft is dropped, not kept open: the session ends and the committed layout
        // stays in force. The reset must precede the replay, which would otherwise find a draft
        // and queue the catalog again.
        draft_.reset();
        co_await replayHeldBackCatalogIgnoringErrors();
        std::rethrow_exception(invalid);
    }

    // An unchanged draft needs no write, unless an earlier catalog save failed: then committed_
    // holds changes the store lacks, and saving the equal draft writes them.
    if (*draft_ == committed_ && !needsPersistenceRetry_) {
        draft_.reset();
        co_await replayHeldBackCatalog();
        co_return;
    }

    // The draft may be dropped, or replaced by a new session, while the save is in flight: what
    // is saved is this copy, and only this session is closed afterwards.
    core::LayoutDocument saving = *draft_;
    // If session 3 is being saved while the user cancels it and begins session 4, the numbers
    // differ afterwards and the new draft is left open.
    const std::uint64_t session = editSession_;
    std::exception_ptr failure;
    std::uint64_t saved = 0;
    try {
        saved = co_await store_.save(saving, committed_.revision);
    } catch (...) {
        failure = std::current_exception();
    }
    const bool sameSession = editSession_ == session;
    if (failure) {
        if (sameSession) {
            draft_.reset();
        }
        co_await replayHeldBackCatalogIgnoringErrors();
        std::rethrow_exception(failure);
    }

    saving.revision = saved;
    // Applies even if the session was cancelled during the save, since this copy is now what the
    // store holds.
    committed_ = std::move(saving);
    needsPersistenceRetry_ = false;
    if (sameSession) {
        draft_.reset();
    }
    co_await replayHeldBackCatalog();
}

base::Task<void> LayoutCoordinator::replayHeldBackCatalog() {
    if (!pendingCatalogSnapshot_) {
        co_return;
    }
    // Taken out and cleared before the reconcile, not after: if a new session is open by then,
    // reconcileLocked puts the snapshot back, and a later reset would lose it.
    const core::CatalogSnapshot snapshot = std::move(*pendingCatalogSnapshot_);
    pendingCatalogSnapshot_.reset();
    co_await reconcileLocked(snapshot, mainScreenCapacity_, false);
}

base::Task<void> LayoutCoordinator::replayHeldBackCatalogIgnoringErrors() {
    try {
        co_await replayHeldBackCatalog();
    } catch (...) {
        // The session's own error is the one to report.
    }
}

base::Task<void> LayoutCoordinator::reconcileLocked(const core::CatalogSnapshot& snapshot,
                                                    std::int64_t capacity, bool applyDuringEdit) {
    core::AppIDSet snapshotIDs;
    snapshotIDs.reserve(snapshot.apps.size());
    for (const core::AppRecord& record : snapshot.apps) {
        snapshotIDs.insert(record.id);
    }

    if (draft_) {
        // Only the newest snapshot is kept; it replaces one that was already waiting.
        pendingCatalogSnapshot_ = snapshot;
        // Lets changes to the draft work with the new set of applications at once, while the
        // layout itself waits for the replay.
        if (applyDuringEdit) {
            installed_ = std::move(snapshotIDs);
        }
        emit(base::DiagnosticLine("catalogQueued")
                 .add("incomingGeneration", snapshot.generation)
                 .add("incomingApps", snapshot.apps.size())
                 .text());
        co_return;
    }

    installed_ = snapshotIDs;
    diagnosticCatalog_ = snapshot;

    core::LayoutDocument copy = committed_;
    // Applications that left the catalog keep their place and are only counted. With A, B and C
    // stored and B, C and D in the snapshot, missingRetained becomes 1 and D is the one new
    // record.
    const core::AppIDSet stored = copy.allAppIDs();
    core::ReconcileDiagnostics counts;
    for (const std::string& id : stored) {
        if (!snapshotIDs.contains(id)) {
            ++counts.missingRetained;
        }
    }
    // New records in snapshot order; a record listed twice is placed once, the first time.
    std::vector<core::AppRecord> newRecords;
    core::AppIDSet taken;
    for (const core::AppRecord& record : snapshot.apps) {
        if (!stored.contains(record.id) && taken.insert(record.id).second) {
            newRecords.push_back(record);
        }
    }

    const bool firstLayout = isFirstLayout(committed_, stored);
    if (firstLayout) {
        core::LayoutReconciliation::appendInFirstLayoutOrder(newRecords, copy, capacity,
                                                             snapshotIDs, counts);
    } else {
        for (const core::AppRecord& record : newRecords) {
            if (record.isAppStoreGame) {
                core::LayoutReconciliation::appendToGamesFolder(copy, record.id, capacity,
                                                                snapshotIDs);
                ++counts.appendedGames;
                continue;
            }
            // Counted in addition to appendedRegular below, so the two counts overlap.
            if (isUnconfirmedGame(record)) {
                ++counts.unconfirmedGames;
            }
            core::LayoutMutationAlgorithms::appendToMainPages(
                copy, core::LayoutItem::app(record.id), capacity, snapshotIDs);
            ++counts.appendedRegular;
        }
    }
    lastReconcileDiagnostics_ = counts;

    // After a failed save the same catalog brings no difference, yet the layout must go on to the
    // store; the flag keeps it from stopping here.
    if (copy == committed_ && !needsPersistenceRetry_) {
        emit("catalogUnchanged");
        co_return;
    }
    copy.validated();

    if (isReadOnly_) {
        // The store refuses every write this run, as reported once at start: show the new
        // applications anyway, and do not mark a retry that can never succeed.
        committed_ = std::move(copy);
        emit("catalogSaveSkipped reason=readOnly");
        co_return;
    }

    const std::uint64_t revision = committed_.revision;
    std::exception_ptr failure;
    std::uint64_t saved = revision;
    try {
        saved = co_await store_.save(copy, revision);
    } catch (...) {
        failure = std::current_exception();
    }

    // After a failure the old revision stays, so the next save again names the revision this one
    // was based on.
    if (!failure) {
        copy.revision = saved;
    }
    // Unlike in lockedApply, the new layout is kept even when the save failed, so the new
    // applications show; the flag makes the next reconcile or commit try again.
    committed_ = std::move(copy);
    needsPersistenceRetry_ = failure != nullptr;
    updateDraftAfterReconcile(revision, saved, firstLayout, newRecords, capacity, snapshotIDs);
    if (failure) {
        emit(base::DiagnosticLine("catalogSaveFailed").add("error", errorCode(failure)).text());
        std::rethrow_exception(failure);
    }
    emit("catalogSaved");
}

void LayoutCoordinator::updateDraftAfterReconcile(std::uint64_t fromRevision,
                                                  std::uint64_t toRevision, bool wasFirstLayout,
                                                  std::span<const core::AppRecord> records,
                                                  std::int64_t capacity,
                                                  const core::AppIDSet& installed) {
    // Only a draft opened during the save, from the document just replaced, is brought up to date.
    if (!draft_ || draft_->revision != fromRevision) {
        return;
    }
    // This draft began from the empty layout, so it takes the whole ordered result instead of
    // single appended records.
    if (wasFirstLayout) {
        draft_ = committed_;
        return;
    }
    core::LayoutDocument& draft = *draft_;
    // Collected once before the loop, which is enough because the records contain no identifier
    // twice.
    const core::AppIDSet present = draft.allAppIDs();
    for (const core::AppRecord& record : records) {
        if (present.contains(record.id)) {
            continue;
        }
        if (record.isAppStoreGame) {
            core::LayoutReconciliation::appendToGamesFolder(draft, record.id, capacity, installed);
        } else {
            core::LayoutMutationAlgorithms::appendToMainPages(
                draft, core::LayoutItem::app(record.id), capacity, installed);
        }
    }
    // After a failed save both revisions are equal, so the draft keeps matching committed_.
    draft.revision = toRevision;
}

void LayoutCoordinator::emit(std::string_view event) const {
    if (!onDiagnostic) {
        return;
    }
    // A copy, so that a handler that replaces itself does not destroy the running closure.
    const DiagnosticHandler handler = onDiagnostic;
    // Building the summary is inside the try as well, so a failure there is swallowed like one in
    // the handler.
    try {
        handler(base::DiagnosticLine(event).append(diagnosticSummary()).text());
    } catch (...) {
        // A line that could not be recorded must not change what the operation did or reports.
    }
}

} // namespace velmora::coordinator
