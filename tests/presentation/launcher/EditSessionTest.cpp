// Edit sessions from the launcher to the disk: entering edit mode, a move applied to the draft,
// the commit that saves it, the cancel that throws it away, and a catalog held back meanwhile.
#include "LauncherHarness.h"

namespace velmora::presentation::testing {
namespace {

using core::LayoutItem;
using Ids = std::vector<std::string>;

class EditSessionTest : public LauncherHarness {
public:
    // Moves Juliet to the front of the first page through the coordinator, as a drop does.
    void moveJulietFirst() {
        const auto page = core::ContainerID::page(coordinator->committed().pages.at(0).id);
        base::runToCompletion(
            main, coordinator->apply(core::LayoutMutation::moveApp("bundle:juliet", page, 0)));
        vc->render(false);
    }
    LayoutItem shownFirst() const { return vc->mainCellsForTesting().at(0).item; }
};

const Ids kStored = {"folder:Tools", "bundle:alpha", "bundle:bravo",   "bundle:charlie",
                     "bundle:delta", "bundle:echo",  "bundle:foxtrot", "bundle:golf",
                     "bundle:hotel", "bundle:india", "bundle:juliet"};

TEST_F(EditSessionTest, ACommittedMoveIsSavedToDisk) {
    openSmall();
    flags({.option = true});
    ASSERT_TRUE(scene().isEditing);
    ASSERT_TRUE(coordinator->draft());
    moveJulietFirst();
    EXPECT_EQ(layoutEvents("mutationResult operation=1 result=draft"), 1);
    // The draft shows; the disk still holds the committed layout.
    EXPECT_EQ(shownFirst(), LayoutItem::app("bundle:juliet"));
    EXPECT_EQ(firstPageOf(savedLayout()), kStored);

    flags({}); // Option released: the session commits
    EXPECT_FALSE(scene().isEditing);
    EXPECT_FALSE(coordinator->draft());
    const core::LayoutDocument saved = savedLayout();
    EXPECT_EQ(firstPageOf(saved).at(0), "bundle:juliet");
    EXPECT_EQ(firstPageOf(saved).size(), kStored.size());
    EXPECT_EQ(saved.revision, coordinator->committed().revision);
    EXPECT_EQ(shownFirst(), LayoutItem::app("bundle:juliet"));
    EXPECT_FALSE(viewOf(LayoutItem::app("bundle:alpha"))->isJiggling());
    EXPECT_TRUE(dismissals.empty());
}

TEST_F(EditSessionTest, CancellingRestoresTheCommittedLayout) {
    openSmall();
    flags({.option = true});
    moveJulietFirst();
    ASSERT_EQ(shownFirst(), LayoutItem::app("bundle:juliet"));
    key(ui::keyCode::escape, "\x1b", {.option = true});
    EXPECT_FALSE(scene().isEditing);
    EXPECT_FALSE(coordinator->draft());
    EXPECT_EQ(shownFirst(), LayoutItem::folder(toolsID()));
    EXPECT_EQ(firstPageOf(coordinator->committed()), kStored);
    EXPECT_EQ(firstPageOf(savedLayout()), kStored);
    EXPECT_EQ(savedLayout().revision, 1u);
    // Releasing Option afterwards has no session left to commit.
    flags({});
    EXPECT_EQ(layoutEvents("editCommitBegin"), 0);
}

TEST_F(EditSessionTest, TheLauncherHidesOnlyAfterTheCommitHasFinished) {
    openSmall();
    flags({.option = true});
    moveJulietFirst();
    // A background click in edit mode commits and then dismisses.
    for (const auto type :
         {ui::MouseEvent::Type::leftMouseDown, ui::MouseEvent::Type::leftMouseUp}) {
        ui::MouseEvent event;
        event.type = type;
        event.locationInWindow = inWindow({30, 700});
        window.sendEvent(event);
    }
    EXPECT_FALSE(scene().isEditing);
    EXPECT_TRUE(dismissals.empty()); // the save has not run yet
    EXPECT_TRUE(coordinator->draft());
    settle();
    EXPECT_EQ(dismissals, (std::vector<DismissReason>{DismissReason::background}));
    EXPECT_EQ(firstPageOf(savedLayout()).at(0), "bundle:juliet");
}

TEST_F(EditSessionTest, AFailedCommitIsShownAndTheLauncherStillHides) {
    openSmall();
    flags({.option = true});
    moveJulietFirst();
    failSaves();
    vc->leaveEditMode();
    vc->commitEditSession(DismissReason::escape, false);
    settle();
    EXPECT_EQ(dismissals, (std::vector<DismissReason>{DismissReason::escape}));
    ASSERT_TRUE(vc->errorMessageForTesting());
    const auto& status = *vc->surfaceForTesting().statusLine().label();
    EXPECT_FALSE(status.isHidden());
    EXPECT_EQ(status.text(), *vc->errorMessageForTesting());
    EXPECT_EQ(viewLines.back(), "failure kind=storageFailure");
    EXPECT_EQ(firstPageOf(savedLayout()), kStored);
}

TEST_F(EditSessionTest, WithoutADraftACommitRendersAndHidesAtOnce) {
    openSmall();
    const std::size_t pending = main.pendingCount(); // the warm-up's next step, if asked for
    vc->commitEditSession(DismissReason::escape, false);
    EXPECT_EQ(dismissals, (std::vector<DismissReason>{DismissReason::escape})); // no settle
    EXPECT_EQ(main.pendingCount(), pending);
}

TEST_F(EditSessionTest, EditModeNeedsAWritableLayoutNoSearchAndTheCustomOrder) {
    open(smallLayout(), /*readOnly=*/true);
    vc->updateCatalog(smallCatalog(), false);
    flags({.option = true});
    EXPECT_FALSE(scene().isEditing);
    flags({});

    openSmall();
    type("a");
    flags({.option = true});
    EXPECT_FALSE(scene().isEditing);
    flags({});

    openSmall();
    vc->applyDisplayOptions(DisplayOptions{{4, 2}, core::SortMode::name, false});
    flags({.option = true});
    EXPECT_FALSE(scene().isEditing);
    EXPECT_FALSE(coordinator->draft());
}

TEST_F(EditSessionTest, SortingByNameWhileEditingCommitsTheSession) {
    openSmall();
    flags({.option = true});
    moveJulietFirst();
    vc->applyDisplayOptions(DisplayOptions{{4, 2}, core::SortMode::name, false});
    settle();
    EXPECT_FALSE(scene().isEditing);
    EXPECT_FALSE(coordinator->draft());
    EXPECT_EQ(firstPageOf(savedLayout()).at(0), "bundle:juliet");
    // Back to the custom order, a notice shown meanwhile goes.
    vc->showSortNotice();
    EXPECT_FALSE(vc->surfaceForTesting().sortNotice().isHidden());
    vc->applyDisplayOptions(DisplayOptions{{4, 2}, core::SortMode::custom, false});
    EXPECT_TRUE(vc->surfaceForTesting().sortNotice().isHidden());
}

TEST_F(EditSessionTest, ACatalogArrivingDuringASessionWaitsForItsEnd) {
    openSmall();
    flags({.option = true});
    moveJulietFirst();
    core::CatalogSnapshot next = smallCatalog(2);
    next.apps.push_back(app("bundle:mike", "Mike"));
    // As a refresh delivers it: the coordinator first, then the launcher.
    base::runToCompletion(main, coordinator->reconcile(next, false));
    vc->updateCatalog(next, false);
    settle();
    EXPECT_EQ(vc->contentForTesting().catalog()->generation, 1u);
    EXPECT_EQ(vc->contentForTesting().deferredCatalog()->generation, 2u);
    vc->render(false); // renders during the session do not take it
    EXPECT_EQ(vc->contentForTesting().catalog()->generation, 1u);
    EXPECT_EQ(shownFirst(), LayoutItem::app("bundle:juliet"));

    flags({}); // the commit saves the draft, then the held-back catalog lands
    EXPECT_EQ(vc->contentForTesting().catalog()->generation, 2u);
    EXPECT_FALSE(vc->contentForTesting().deferredCatalog());
    const core::LayoutDocument saved = savedLayout();
    EXPECT_EQ(firstPageOf(saved).at(0), "bundle:juliet");
    bool placed = false;
    for (const auto& page : saved.pages) {
        for (const auto& item : page.items) {
            placed = placed || item == LayoutItem::app("bundle:mike");
        }
    }
    EXPECT_TRUE(placed);
    // Mike is on the last page now.
    key(ui::keyCode::rightArrow, "\uF703", {.command = true});
    bool shown = false;
    for (const HitCell& cell : vc->mainCellsForTesting()) {
        shown = shown || cell.item == LayoutItem::app("bundle:mike");
    }
    EXPECT_TRUE(shown);
}

TEST_F(EditSessionTest, ACatalogGivenImmediatelyIsTakenEvenDuringASession) {
    openSmall();
    flags({.option = true});
    vc->updateCatalog(smallCatalog(3), true);
    EXPECT_EQ(vc->contentForTesting().catalog()->generation, 3u);
    EXPECT_TRUE(scene().isEditing);
}

TEST_F(EditSessionTest, AControllerGoneBeforeItsCommitEndsQuietly) {
    openSmall();
    flags({.option = true});
    moveJulietFirst();
    vc->leaveEditMode();
    vc->commitEditSession(DismissReason::escape, false);
    vc.reset();
    settle();
    EXPECT_TRUE(dismissals.empty());
    EXPECT_TRUE(coordinator->draft()); // nothing committed it
}

} // namespace
} // namespace velmora::presentation::testing
