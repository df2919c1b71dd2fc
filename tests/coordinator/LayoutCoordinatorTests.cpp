/*
 * Checks how the coordinator orders mutations, edit sessions, catalog snapshots and restores
 * around the saves they cause. Tests start operations without waiting and then choose how far they
 * get: running only the main executor stops an operation at its save, while settling lets the
 * saves finish. The outcome is read from page lists, revisions and diagnostic events. A writable
 * open saves the document first, so revisions begin at 1 and go up by one with each successful
 * save.
 */
#include "CoordinatorFixture.h"

#include "base/Json.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace velmora::coordinator {
namespace {

using Pages = std::vector<std::vector<std::string>>;
using Events = std::vector<std::string>;

class LayoutCoordinatorTest : public CoordinatorFixture {};

TEST_F(LayoutCoordinatorTest, BackToBackAppliesRunOneAfterAnotherInCallOrder) {
    open(documentWith({"a", "b", "c"}));
    const core::ContainerID page = firstPage();

    // Traced from [a, b, c]: moving c to 0 gives [c, a, b], the second call fails and changes
    // nothing, and the third asks for index 9, past the end, which puts a last: [c, b, a].
    auto first = start(coordinator->apply(core::LayoutMutation::moveApp("c", page, 0)));
    auto second = start(coordinator->apply(core::LayoutMutation::moveApp("missing", page, 0)));
    auto third = start(coordinator->apply(core::LayoutMutation::moveApp("a", page, 9)));
    runMainOnly();
    // The first waits for its save; nothing else has begun.
    EXPECT_EQ(events(),
              (Events{"mutationBegin operation=1 kind=moveApp count=1 destination=page"}));
    // The begin line is written before the change, hence revision 1. The fields that depend on
    // knowing the installed applications read "unknown" because no snapshot has arrived yet.
    EXPECT_EQ(lines[0], "mutationBegin operation=1 kind=moveApp count=1 destination=page schema=2 "
                        "revision=1 editing=false readOnly=false retry=false pages=1 folders=0 "
                        "storedMembers=0 visibleMembers=unknown missingReferences=unknown "
                        "missingOnlyFolders=unknown catalogGeneration=unknown catalogApps=unknown");

    settle();
    // A failed operation ends with its own result line and does not hold up the one queued behind
    // it.
    EXPECT_EQ(events(), (Events{
                            "mutationBegin operation=1 kind=moveApp count=1 destination=page",
                            "mutationResult operation=1 result=saved",
                            "mutationBegin operation=2 kind=moveApp count=1 destination=page",
                            "mutationResult operation=2 result=failed error=invalidMutation",
                            "mutationBegin operation=3 kind=moveApp count=1 destination=page",
                            "mutationResult operation=3 result=saved",
                        }));
    // A result line describes the state after the change.
    EXPECT_NE(lines[1].find(" revision=2 "), std::string::npos);
    // Asking a handle for its result rethrows the error its operation ended with, so not throwing
    // means success.
    EXPECT_NO_THROW(first.result());
    EXPECT_EQ(failureOf(second), core::LauncherError::invalidMutation("app is not in the layout"));
    EXPECT_NO_THROW(third.result());
    // The third worked on the first's result.
    EXPECT_EQ(pagesOf(coordinator->committed()), (Pages{{"c", "b", "a"}}));
    // One save by the opening and two by the successful moves; the failed one saved nothing.
    EXPECT_EQ(coordinator->committed().revision, 3u);
    // Counts mutations that began, failed ones included, so it matches the revision here only by
    // coincidence.
    EXPECT_EQ(coordinator->diagnosticOperation(), 3u);
}

TEST_F(LayoutCoordinatorTest, AMutationQueuedBehindACommitWaitsForTheCommitsSave) {
    open(documentWith({"a", "b"}));
    const core::ContainerID page = firstPage();
    coordinator->beginEdit();
    // While a session is open a mutation changes the draft alone, so it ends as "draft" and the
    // committed pages stay as they were.
    auto edit = start(coordinator->apply(core::LayoutMutation::moveApp("b", page, 0)));
    settle();
    EXPECT_EQ(events().back(), "mutationResult operation=1 result=draft");
    EXPECT_EQ(pagesOf(coordinator->committed()), (Pages{{"a", "b"}}));

    // Remembers how many lines exist so far, so that later checks see only what follows.
    const std::size_t mark = lines.size();
    auto commit = start(coordinator->commitEdit());
    // Called while the draft is still open, but it runs after the commit has closed it. It
    // therefore works on the committed layout and ends as "saved", not as "draft".
    auto later = start(coordinator->apply(core::LayoutMutation::moveAppsToNewPage({"a"})));
    runMainOnly();
    EXPECT_EQ(eventsFrom(mark), (Events{"editCommitBegin"}));
    // The draft stays open until the commit's save has finished.
    EXPECT_TRUE(coordinator->draft().has_value());

    settle();
    EXPECT_EQ(eventsFrom(mark), (Events{
                                    "editCommitBegin",
                                    "editCommitResult result=saved",
                                    "mutationBegin operation=2 kind=moveAppsToNewPage count=1",
                                    "mutationResult operation=2 result=saved",
                                }));
    EXPECT_NO_THROW(commit.result());
    EXPECT_NO_THROW(later.result());
    EXPECT_FALSE(coordinator->draft().has_value());
    EXPECT_EQ(pagesOf(coordinator->committed()), (Pages{{"b"}, {"a"}}));
    // Revision 1 from the opening, 2 from the commit and 3 from the queued mutation.
    EXPECT_EQ(coordinator->committed().revision, 3u);
}

TEST_F(LayoutCoordinatorTest, ASessionOpenedDuringAMutationsSaveReceivesTheMutation) {
    open(documentWith({"a", "b"}));
    auto apply = start(coordinator->apply(core::LayoutMutation::moveApp("b", firstPage(), 0)));
    runMainOnly();
    // The save has not finished, so the session starts from the old pages at revision 1.
    coordinator->beginEdit();
    EXPECT_EQ(pagesOf(*coordinator->draft()), (Pages{{"a", "b"}}));

    settle();
    EXPECT_EQ(pagesOf(coordinator->committed()), (Pages{{"b", "a"}}));
    ASSERT_TRUE(coordinator->draft().has_value());
    // The untouched draft was brought up to the saved document, revision included. Had it stayed
    // at revision 1, committing it later would be refused as stale.
    EXPECT_EQ(*coordinator->draft(), coordinator->committed());
    EXPECT_EQ(coordinator->draft()->revision, 2u);
}

TEST_F(LayoutCoordinatorTest, AStaleRevisionIsRefusedAndChangesNothing) {
    open(documentWith({"a", "b"}));
    // Another writer moved the store on behind the coordinator's back.
    onStore(store.save(coordinator->committed(), 1));
    // Copied after the other writer's save: the store now holds revision 2 while the coordinator
    // still knows 1.
    const core::LayoutDocument before = coordinator->committed();

    auto apply = start(coordinator->apply(core::LayoutMutation::moveApp("b", firstPage(), 0)));
    settle();

    EXPECT_EQ(failureOf(apply),
              core::LauncherError::storageFailure("stale revision: expected 1, store holds 2"));
    EXPECT_EQ(events().back(), "mutationResult operation=1 result=failed error=storageFailure");
    EXPECT_EQ(coordinator->committed(), before);
    // The refused move was dropped and the committed layout never took it on, so there is nothing
    // left to retry. A reconciliation whose save fails behaves differently.
    EXPECT_FALSE(coordinator->needsPersistenceRetry());
}

TEST_F(LayoutCoordinatorTest, ASaveWhoseFolderSyncFailsCountsAsSaved) {
    open(documentWith({"a", "b"}));
    // The last argument makes the fault fire once, so the second save below syncs normally.
    files.injectFailure(base::FaultInjectingFileSystem::Operation::folderSync,
                        folder.path() / "layout.json", base::SystemError::fromErrno(EIO), true);

    auto apply = start(coordinator->apply(core::LayoutMutation::moveApp("b", firstPage(), 0)));
    settle();
    EXPECT_NO_THROW(apply.result());
    EXPECT_EQ(events().back(), "mutationResult operation=1 result=saved");
    EXPECT_EQ(coordinator->committed().revision, 2u);
    // The failed sync does not reach the caller; one line in the store's own diagnostics is its
    // only trace here.
    EXPECT_EQ(storeLines.size(), 1u);

    // Memory and disk agree, so the next change is not refused as a stale revision.
    auto next = start(coordinator->apply(core::LayoutMutation::moveApp("a", firstPage(), 0)));
    settle();
    EXPECT_NO_THROW(next.result());
    // The two moves undo each other, [a, b] to [b, a] and back, so the revision is what shows that
    // both were saved.
    EXPECT_EQ(pagesOf(coordinator->committed()), (Pages{{"a", "b"}}));
    EXPECT_EQ(coordinator->committed().revision, 3u);
}

TEST_F(LayoutCoordinatorTest, CancelDuringACommitsSaveNeverDropsOrOverwritesTheNextSession) {
    open(documentWith({"a", "b"}));
    const core::ContainerID page = firstPage();
    coordinator->beginEdit();
    auto edit = start(coordinator->apply(core::LayoutMutation::moveApp("b", page, 0)));
    settle();

    const std::size_t mark = lines.size();
    auto commit = start(coordinator->commitEdit());
    runMainOnly(); // the commit's save is in flight
    // Cancelling closes the session at once but cannot call back a save already handed to the
    // store.
    coordinator->cancelEdit();
    EXPECT_FALSE(coordinator->draft().has_value());
    coordinator->beginEdit(); // a new session, from the document before that save
    // Queued behind the commit, so it runs once that save is done, and it then applies to the new
    // session's draft.
    auto next = start(coordinator->apply(core::LayoutMutation::moveAppsToNewPage({"a"})));
    settle();

    // The save that was in flight stands: the store holds it, so the coordinator does too.
    EXPECT_NO_THROW(commit.result());
    EXPECT_EQ(pagesOf(coordinator->committed()), (Pages{{"b", "a"}}));
    EXPECT_EQ(coordinator->committed().revision, 2u);
    // The new session was neither closed nor replaced by the commit.
    ASSERT_TRUE(coordinator->draft().has_value());
    EXPECT_EQ(pagesOf(*coordinator->draft()), (Pages{{"b"}, {"a"}}));
    // The cancel and the new session are reported between the commit's begin and its result,
    // because neither waits for the running operation.
    EXPECT_EQ(eventsFrom(mark), (Events{
                                    "editCommitBegin",
                                    "editCancelled",
                                    "editBegan",
                                    "editCommitResult result=saved",
                                    "mutationBegin operation=2 kind=moveAppsToNewPage count=1",
                                    "mutationResult operation=2 result=draft",
                                }));

    // That session started before the save, so committing it is refused rather than overwriting
    // the saved work.
    auto late = start(coordinator->commitEdit());
    settle();
    // The draft still carries revision 1 while the store holds 2, the same mismatch that refuses a
    // stale mutation.
    EXPECT_EQ(failureOf(late).kind(), core::LauncherError::Kind::storageFailure);
    EXPECT_EQ(pagesOf(coordinator->committed()), (Pages{{"b", "a"}}));
    // Read from the disk without going through the store, to show that the refused commit left the
    // file alone.
    std::ifstream in(folder.path() / "layout.json", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto onDisk = storage::LayoutStore::decodeDocument(bytes);
    ASSERT_TRUE(onDisk.isSuccess());
    EXPECT_EQ(*onDisk.document, coordinator->committed());
}

TEST_F(LayoutCoordinatorTest, CommittingAnUnchangedDraftSavesOnlyWhenARetryIsPending) {
    open(documentWith({"a"}));

    // Nothing changed and nothing pending: no save is even tried.
    failSaves();
    // With every save set to fail, a commit that succeeds proves that no save was attempted.
    coordinator->beginEdit();
    auto unchanged = start(coordinator->commitEdit());
    settle();
    EXPECT_NO_THROW(unchanged.result());
    // Skips the line about the session beginning.
    EXPECT_EQ(eventsFrom(1), (Events{"editCommitBegin", "editCommitResult result=saved"}));
    EXPECT_FALSE(coordinator->draft().has_value());
    // Clears the standing fault, so that the next one can be limited to a single failure.
    files.reset();

    // A reconciliation whose save failed leaves a retry pending ...
    failSaves(true);
    auto reconcile =
        start(coordinator->reconcile(snapshot(1, {record("a", "A"), record("b", "B")}), false));
    settle();
    EXPECT_EQ(failureOf(reconcile).kind(), core::LauncherError::Kind::storageFailure);
    EXPECT_EQ(events().back(), "catalogSaveFailed error=storageFailure");
    EXPECT_TRUE(coordinator->needsPersistenceRetry());
    // The new application is shown even though its save failed: the pages in memory are ahead of
    // the file, while the revision stays at what the store holds.
    EXPECT_EQ(pagesOf(coordinator->committed()), (Pages{{"a", "b"}}));
    EXPECT_EQ(coordinator->committed().revision, 1u);

    // ... which the commit of an unchanged draft carries out.
    coordinator->beginEdit();
    const std::size_t mark = lines.size();
    // The single fault is used up, so this save succeeds. The draft equals the committed layout,
    // and the pending retry alone is the reason for saving.
    auto retried = start(coordinator->commitEdit());
    settle();
    EXPECT_NO_THROW(retried.result());
    EXPECT_EQ(eventsFrom(mark), (Events{"editCommitBegin", "editCommitResult result=saved"}));
    EXPECT_EQ(coordinator->committed().revision, 2u);
    EXPECT_FALSE(coordinator->needsPersistenceRetry());
}

TEST_F(LayoutCoordinatorTest, ASessionOpenedDuringAReconciliationsSaveGetsTheNewApps) {
    open(documentWith({"a"}));
    auto reconcile =
        start(coordinator->reconcile(snapshot(1, {record("a", "A"), record("b", "B")}), false));
    runMainOnly();
    // The reconciled pages are not committed until their save returns, so this session starts
    // without b.
    coordinator->beginEdit();
    EXPECT_EQ(pagesOf(*coordinator->draft()), (Pages{{"a"}}));

    settle();
    EXPECT_EQ(events().back(), "catalogSaved");
    EXPECT_EQ(pagesOf(coordinator->committed()), (Pages{{"a", "b"}}));
    ASSERT_TRUE(coordinator->draft().has_value());
    // The open draft picks up the new application together with the new revision, so the session
    // needs no reconciliation of its own.
    EXPECT_EQ(pagesOf(*coordinator->draft()), (Pages{{"a", "b"}}));
    EXPECT_EQ(coordinator->draft()->revision, 2u);

    // The session then commits as unchanged, without a save.
    failSaves();
    auto commit = start(coordinator->commitEdit());
    settle();
    EXPECT_NO_THROW(commit.result());
    EXPECT_EQ(coordinator->committed().revision, 2u);
}

TEST_F(LayoutCoordinatorTest, SnapshotsDuringASessionAreHeldBackAndOnlyTheNewestReplayed) {
    open(documentWith({"a"}));
    std::vector<core::LauncherError> failures;
    coordinator->onPersistenceFailure = [&](const core::LauncherError& error) {
        failures.push_back(error);
    };
    coordinator->cancelEdit(); // nothing open: nothing happens
    EXPECT_EQ(main.pendingCount(), 0u);
    EXPECT_TRUE(lines.empty());

    coordinator->beginEdit();
    const core::LayoutDocument draft = *coordinator->draft();
    // Snapshots that arrive during a session are kept in a single place, so generation 5 below
    // replaces generation 4 and the older one is never applied.
    auto older =
        start(coordinator->reconcile(snapshot(4, {record("a", "A"), record("b", "B")}), false));
    auto newer = start(coordinator->reconcile(
        snapshot(5, {record("a", "A"), record("b", "B"), record("c", "C")}), true));
    settle();
    EXPECT_EQ(eventsFrom(1), (Events{"catalogQueued incomingGeneration=4 incomingApps=2",
                                     "catalogQueued incomingGeneration=5 incomingApps=3"}));
    // Compares the whole document: even the snapshot that updates the installed set leaves the
    // draft as it was.
    EXPECT_EQ(coordinator->draft(), draft);
    EXPECT_EQ(pagesOf(coordinator->committed()), (Pages{{"a"}}));
    EXPECT_EQ(coordinator->pendingCatalogSnapshot()->generation, 5u);
    // Only the snapshot passed with applyDuringEdit changed the installed set.
    EXPECT_EQ(coordinator->installed(), (core::AppIDSet{"a", "b", "c"}));

    // Cancelling replays it; its failed save reaches the user through the handler.
    failSaves();
    coordinator->cancelEdit();
    settle();
    // A single catalog line follows the cancel, so only one snapshot was replayed. The three lines
    // skipped are the session's beginning and the two queued snapshots.
    EXPECT_EQ(eventsFrom(3), (Events{"editCancelled", "catalogSaveFailed error=storageFailure"}));
    // No caller holds a handle for the replay, so the handler is the only way its error gets out.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].kind(), core::LauncherError::Kind::storageFailure);
    EXPECT_EQ(pagesOf(coordinator->committed()), (Pages{{"a", "b", "c"}}));
    EXPECT_FALSE(coordinator->pendingCatalogSnapshot().has_value());
}

TEST_F(LayoutCoordinatorTest, ALaterSnapshotPlacesNewAppsAfterTheLastVisibleItemAndGamesInAFolder) {
    open(documentWith({"a", "gone"}));
    // "gone" is missing from the snapshot, so a is the last visible item and the new ones go
    // between the two. They keep the snapshot's order. Only the confirmed game is put in the
    // folder; a game category alone leaves u on the page. The second record for n adds nothing.
    auto reconcile = start(coordinator->reconcile(
        snapshot(2, {record("a", "A"), record("n", "New"), record("g", "Game", true),
                     record("u", "Unconfirmed", false, "public.app-category.puzzle-games"),
                     record("n", "New again")}),
        false));
    settle();

    EXPECT_NO_THROW(reconcile.result());
    EXPECT_EQ(pagesOf(coordinator->committed()), (Pages{{"a", "n", "folder:Games", "u", "gone"}}));
    EXPECT_EQ(coordinator->committed().folders.at(0).role, core::FolderRole::games);
    EXPECT_EQ(coordinator->lastReconcileDiagnostics(), (core::ReconcileDiagnostics{2, 1, 1, 1}));
    EXPECT_EQ(coordinator->committed().revision, 2u);
    // The 5 applications are records, counting n twice. The one stored member is g in its folder,
    // and the one missing reference is "gone".
    EXPECT_EQ(lines.back(), "catalogSaved schema=2 revision=2 editing=false readOnly=false "
                            "retry=false pages=1 folders=1 storedMembers=1 visibleMembers=1 "
                            "missingReferences=1 missingOnlyFolders=0 catalogGeneration=2 "
                            "catalogApps=5");

    // Passing the same snapshot again finds nothing to place, so it is reported as unchanged and
    // not saved.
    auto again = start(coordinator->reconcile(*coordinator->diagnosticCatalog(), false));
    settle();
    EXPECT_EQ(events().back(), "catalogUnchanged");
}

TEST_F(LayoutCoordinatorTest, AnOperationUsesThePageCapacityOfItsCall) {
    open(storage::LayoutStore::emptyDocument(), true);
    coordinator->setMainScreenCapacity(2);
    auto reconcile = start(coordinator->reconcile(
        snapshot(1, {record("c", "C"), record("b", "B"), record("a", "A")}), false));
    // Set after the call but before the operation has run. Reading the capacity late would put all
    // three on one page of 35; the value 2 from the time of the call gives [a, b] and [c].
    coordinator->setMainScreenCapacity(35);
    settle();

    // Filling an empty layout orders the applications by name, whatever order the snapshot has.
    EXPECT_EQ(pagesOf(coordinator->committed()), (Pages{{"a", "b"}, {"c"}}));
}

TEST_F(LayoutCoordinatorTest, CommittingAnUnchangedDraftReplaysTheHeldBackSnapshot) {
    open(documentWith({"a"}));
    coordinator->beginEdit();
    auto held =
        start(coordinator->reconcile(snapshot(3, {record("a", "A"), record("b", "B")}), false));
    // The draft has no changes of its own, so the replayed snapshot is what moves the revision
    // from 1 to 2.
    auto commit = start(coordinator->commitEdit());
    settle();

    EXPECT_NO_THROW(commit.result());
    // The replay is part of the commit: its save is reported before the commit's result.
    EXPECT_EQ(eventsFrom(1),
              (Events{"catalogQueued incomingGeneration=3 incomingApps=2", "editCommitBegin",
                      "catalogSaved", "editCommitResult result=saved"}));
    EXPECT_EQ(pagesOf(coordinator->committed()), (Pages{{"a", "b"}}));
    EXPECT_EQ(coordinator->committed().revision, 2u);
}

TEST_F(LayoutCoordinatorTest, AReadOnlyRunShowsNewAppsWithoutSavingOrRetrying) {
    open(storage::LayoutStore::emptyDocument(), true);

    // The same application listed twice is placed once, under its first record.
    auto first = start(coordinator->reconcile(
        snapshot(1, {record("b", "Beta"), record("a", "Alpha"), record("a", "Zulu")}), false));
    settle();
    EXPECT_NO_THROW(first.result());
    // Under its first name, "Alpha", a sorts before "Beta". Under "Zulu" the order would be [b,
    // a].
    EXPECT_EQ(pagesOf(coordinator->committed()), (Pages{{"a", "b"}}));
    EXPECT_EQ(coordinator->committed().revision, 0u);
    // Skipping a save because the run is read-only is not a failure, so it leaves no retry behind.
    EXPECT_FALSE(coordinator->needsPersistenceRetry());
    EXPECT_EQ(events(), (Events{"catalogSaveSkipped reason=readOnly"}));
    EXPECT_NE(lines[0].find(" readOnly=true retry=false "), std::string::npos);
    // Neither opening nor reconciling created the file.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "layout.json"));

    auto again = start(coordinator->reconcile(*coordinator->diagnosticCatalog(), false));
    settle();
    EXPECT_EQ(events().back(), "catalogUnchanged");

    // Writes the user asks for are still refused.
    coordinator->beginEdit();
    // The session was refused, so this mutation is aimed at the committed layout, and the commit
    // after it has no draft. Both are still refused with the read-only error.
    auto apply = start(coordinator->apply(core::LayoutMutation::moveApp("b", firstPage(), 0)));
    auto commit = start(coordinator->commitEdit());
    settle();
    EXPECT_EQ(failureOf(apply), core::LauncherError::readOnlyStore("layout is read-only"));
    EXPECT_EQ(failureOf(commit), core::LauncherError::readOnlyStore("layout is read-only"));
    EXPECT_EQ(eventsFrom(2), (Events{
                                 "editBeginRefused",
                                 "mutationBegin operation=1 kind=moveApp count=1 destination=page",
                                 "mutationResult operation=1 result=failed error=readOnlyStore",
                                 "editCommitBegin",
                                 "editCommitResult result=failed error=readOnlyStore",
                             }));
}

TEST_F(LayoutCoordinatorTest, ARestoreCommitsTheSessionKeepsABackupThenReplaces) {
    open(documentWith({"a", "b"}));
    std::vector<core::LayoutDocument> backups;
    const auto keep = [&](const core::LayoutDocument& document) { backups.push_back(document); };
    coordinator->beginEdit();
    auto edit = start(coordinator->apply(core::LayoutMutation::moveApp("b", firstPage(), 0)));
    settle();
    const std::size_t mark = lines.size();

    core::LayoutDocument restored = documentWith({"x", "y"});
    // A deliberately foreign revision: the restored document has to take the next number in this
    // store and not bring its own.
    restored.revision = 77;
    auto restore = start(coordinator->restoreLegacyLayout(restored, keep));
    settle();
    EXPECT_NO_THROW(restore.result());
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(pagesOf(backups[0]), (Pages{{"b", "a"}})); // the session, committed first
    EXPECT_EQ(backups[0].revision, 2u);
    EXPECT_EQ(pagesOf(coordinator->committed()), (Pages{{"x", "y"}}));
    // One from the opening, 2 from committing the session and 3 from the restore, so the 77 was
    // not used.
    EXPECT_EQ(coordinator->committed().revision, 3u);
    EXPECT_FALSE(coordinator->draft().has_value());
    // The commit inside the restore adds no lines either, unlike a commit that is called directly.
    EXPECT_EQ(lines.size(), mark); // a restore reports nothing itself

    // A backup that fails replaces nothing.
    auto refused = start(
        coordinator->restoreLegacyLayout(documentWith({"z"}), [](const core::LayoutDocument&) {
            // The backup runs before anything is replaced, so an exception here ends the restore
            // with the current layout intact and passes on to the caller.
            throw core::LauncherError::storageFailure(
                "could not allocate a unique layout backup name");
        }));
    settle();
    EXPECT_EQ(failureOf(refused).reason(), "could not allocate a unique layout backup name");
    EXPECT_EQ(pagesOf(coordinator->committed()), (Pages{{"x", "y"}}));

    // A commit that fails ends the restore before the backup.
    coordinator->beginEdit();
    auto change = start(coordinator->apply(core::LayoutMutation::moveApp("y", firstPage(), 0)));
    settle();
    // This fault stays on, so the session's commit, the first save a restore makes, already fails.
    failSaves();
    auto failed = start(coordinator->restoreLegacyLayout(documentWith({"z"}), keep));
    settle();
    EXPECT_EQ(failureOf(failed).kind(), core::LauncherError::Kind::storageFailure);
    // Still the one backup from the first restore: the callback was not reached.
    EXPECT_EQ(backups.size(), 1u);
    // The session is closed even though its commit failed, and the committed layout remains [x,
    // y].
    EXPECT_FALSE(coordinator->draft().has_value());
    EXPECT_EQ(pagesOf(coordinator->committed()), (Pages{{"x", "y"}}));
}

TEST_F(LayoutCoordinatorTest, PositionsReferToTheDraftWhileASessionIsOpen) {
    open(documentWith({"a", "h", "b"}));
    const core::ContainerID page = firstPage();
    // Leaves out h, which is stored in the layout but not visible. Visible and stored positions
    // therefore differ.
    const core::AppIDSet catalog{"a", "b"};
    // Visible are a at 0 and b at 1. Inserting at visible position 1 means before b, which is
    // stored at index 2 because h sits between them.
    EXPECT_EQ(coordinator->persistentInsertionIndex(page, 1, catalog), 2);

    coordinator->beginEdit();
    auto edit = start(coordinator->apply(core::LayoutMutation::moveAppsToNewPage({"a"})));
    settle();
    // The draft's first page is [h, b]: before b is stored index 1.
    EXPECT_EQ(coordinator->persistentInsertionIndex(page, 0, catalog), 1);
    // A page that is not in the layout gives no index at all, even for position 0.
    EXPECT_FALSE(
        coordinator
            ->persistentInsertionIndex(core::ContainerID::page(base::Uuid::random()), 0, catalog)
            .has_value());
}

} // namespace
} // namespace velmora::coordinator
