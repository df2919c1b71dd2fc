// Drags from the press to the layout on disk: reorders on the page and across pages, a new
// folder, into and out of a folder, a stack of the selection, the new page at the end, a cancel
// by Escape, and a drop whose save is refused.
#include "DragHarness.h"

#include "base/Json.h"
#include "presentation/launcher/TrackingEvidenceLog.h"

namespace velmora::presentation::testing {
namespace {

using core::LayoutItem;
using Ids = std::vector<std::string>;

LayoutItem app(const char* name) {
    return LayoutItem::app(std::string("bundle:") + name);
}

// The small layout as stored: one page, shown as two screens of 4 × 2.
const Ids kStored = {"folder:Tools", "bundle:alpha", "bundle:bravo",   "bundle:charlie",
                     "bundle:delta", "bundle:echo",  "bundle:foxtrot", "bundle:golf",
                     "bundle:hotel", "bundle:india", "bundle:juliet"};

class DragDropTest : public DragHarness {
public:
    void SetUp() override { openSmall(); }
    // The stored first page after the drop, and the state a finished drop leaves behind.
    Ids savedFirstPage() {
        EXPECT_FALSE(vc->drag());
        EXPECT_FALSE(scene().isEditing);
        EXPECT_FALSE(coordinator->draft());
        EXPECT_TRUE(vc->dragsForTesting().landingItems().empty());
        EXPECT_FALSE(vc->errorMessageForTesting());
        const core::LayoutDocument saved = savedLayout();
        EXPECT_EQ(saved.revision, coordinator->committed().revision);
        return firstPageOf(saved);
    }
};

TEST_F(DragDropTest, AReorderWithinThePageIsSaved) {
    pickUp(iconOf(app("alpha")));
    ASSERT_TRUE(vc->drag());
    EXPECT_TRUE(scene().isEditing); // the drag opened its own session
    EXPECT_EQ(vc->drag()->placeholder, 1);
    // The carried item leaves the page; its slot stays open.
    EXPECT_EQ(vc->mainCellsForTesting().at(1).item, app("bravo"));
    EXPECT_EQ(vc->mainCellsForTesting().at(1).cell, grid().cellFrame(2));
    // The gap opens before Echo only after the pointer has stayed there.
    moveTo(before(5));
    hold(0.1);
    EXPECT_EQ(vc->drag()->placeholder, 1);
    hold(0.1);
    EXPECT_EQ(vc->drag()->placeholder, 4);
    release(before(5));
    land();
    EXPECT_EQ(savedFirstPage(),
              (Ids{"folder:Tools", "bundle:bravo", "bundle:charlie", "bundle:delta", "bundle:alpha",
                   "bundle:echo", "bundle:foxtrot", "bundle:golf", "bundle:hotel", "bundle:india",
                   "bundle:juliet"}));
    EXPECT_EQ(vc->mainCellsForTesting().at(4).item, app("alpha"));
    EXPECT_FALSE(viewOf(app("alpha"))->isDragSource());
    EXPECT_EQ(viewLines.back(), "dragDrop action=reorderMain count=1 surface=main");
}

TEST_F(DragDropTest, EdgePagingCarriesTheDragToTheNextScreen) {
    pickUp(iconOf(app("alpha")));
    moveTo(rightEdge());
    hold(0.4);
    EXPECT_EQ(scene().page, 0);
    hold(0.2);
    EXPECT_EQ(scene().page, 1); // 0.5 s at the edge turns the page
    // On the continuation screen the slot counts after the page's earlier items.
    dwellAt(onto(3));
    release(onto(3));
    land();
    Ids expected = kStored;
    expected.erase(expected.begin() + 1);
    expected.push_back("bundle:alpha");
    EXPECT_EQ(savedFirstPage(), expected);
}

TEST_F(DragDropTest, DroppingOnAnApplicationMakesAFolderOfBoth) {
    pickUp(iconOf(app("alpha")));
    moveTo(onto(2));
    EXPECT_EQ(vc->drag()->target, app("bravo"));
    EXPECT_TRUE(viewOf(app("bravo"))->isDropTarget());
    release(onto(2));
    land();
    const Ids page = savedFirstPage();
    ASSERT_EQ(page.size(), kStored.size() - 1);
    EXPECT_EQ(page.at(1), "folder:Folder");
    EXPECT_EQ(folderApps(savedLayout(), "Folder"), (Ids{"bundle:bravo", "bundle:alpha"}));
}

TEST_F(DragDropTest, DroppingOnAFolderMovesTheApplicationIn) {
    pickUp(iconOf(app("alpha")));
    moveTo(onto(0));
    EXPECT_EQ(vc->drag()->target, LayoutItem::folder(toolsID()));
    release(onto(0));
    land();
    Ids expected = kStored;
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(savedFirstPage(), expected);
    EXPECT_EQ(folderApps(savedLayout(), "Tools"),
              (Ids{"bundle:kilo", "bundle:lima", "bundle:alpha"}));
}

TEST_F(DragDropTest, CarryingAnIconOutOfAFolderLeavesIt) {
    click(onto(0));
    ASSERT_EQ(scene().openFolderID, toolsID());
    const base::Rect plate = vc->folderPresenterForTesting().geometry()->plateFrame;
    pickUp(inFolder(app("kilo")));
    ASSERT_TRUE(vc->drag()->onFolder);
    // Just beyond the plate's margin the panel stays; held further out for 0.25 s it closes.
    moveTo({plate.maxX() + 7.9, plate.midY()});
    hold(0.3);
    EXPECT_TRUE(scene().openFolderID);
    moveTo({plate.midX(), plate.maxY() + 8.1});
    hold(0.3);
    EXPECT_FALSE(scene().openFolderID);
    EXPECT_FALSE(vc->drag()->onFolder);
    dwellAt(before(5));
    release(before(5));
    land();
    const Ids page = savedFirstPage();
    EXPECT_EQ(std::count(page.begin(), page.end(), "bundle:kilo"), 1);
    EXPECT_EQ(folderApps(savedLayout(), "Tools"), (Ids{"bundle:lima"}));
}

TEST_F(DragDropTest, AStackOfThreeSelectedApplicationsMovesTogether) {
    commandClick({app("delta"), app("bravo"), app("charlie")});
    EXPECT_TRUE(viewOf(app("charlie"))->isSelected());
    pickUp(iconOf(app("charlie")));
    ASSERT_EQ(vc->drag()->members, (std::vector{app("bravo"), app("charlie"), app("delta")}));
    EXPECT_EQ(vc->drag()->placeholder, 2); // the carried ones before it do not count
    const ui::Layer* proxy = vc->dragsForTesting().visualsForTesting().proxy();
    ASSERT_NE(proxy, nullptr);
    ASSERT_EQ(proxy->sublayers().size(), 1u);
    EXPECT_EQ(proxy->sublayers().at(0)->name(), "stackCount");
    dwellAt(onto(7));
    release(onto(7));
    land();
    EXPECT_EQ(savedFirstPage(),
              (Ids{"folder:Tools", "bundle:alpha", "bundle:echo", "bundle:foxtrot", "bundle:golf",
                   "bundle:bravo", "bundle:charlie", "bundle:delta", "bundle:hotel", "bundle:india",
                   "bundle:juliet"}));
    EXPECT_TRUE(vc->selectionForTesting().selection().isEmpty()); // a drop clears it
    EXPECT_EQ(viewLines.back(), "dragDrop action=reorderMain count=3 surface=main");
}

TEST_F(DragDropTest, HoldingAtTheEndOpensOneNewPage) {
    pickUp(iconOf(app("alpha")));
    moveTo(rightEdge());
    hold(0.5);
    ASSERT_EQ(scene().page, 1);
    hold(0.9); // at the last screen the next turn opens the new page
    ASSERT_TRUE(vc->drag()->newPage);
    EXPECT_EQ(vc->surfaceForTesting().dotViews().size(), 3u);
    EXPECT_EQ(scene().page, 2);
    hold(0.9); // and never a second one
    EXPECT_EQ(vc->surfaceForTesting().dotViews().size(), 3u);
    dwellAt(onto(1));
    release(onto(1));
    land();
    Ids expected = kStored;
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(savedFirstPage(), expected);
    const auto pages = pagesOf(savedLayout());
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages.at(1), (Ids{"bundle:alpha"}));
    EXPECT_EQ(scene().page, 2); // the screen that holds it
    EXPECT_EQ(vc->mainCellsForTesting().at(0).item, app("alpha"));
}

TEST_F(DragDropTest, EscapeCancelsTheDragAndItsSession) {
    pickUp(iconOf(app("alpha")));
    dwellAt(before(5));
    key(ui::keyCode::escape, "\x1b");
    EXPECT_FALSE(vc->drag());
    EXPECT_FALSE(vc->dragsForTesting().visualsForTesting().hasProxy());
    EXPECT_EQ(viewLines.back(), "dragCancelled reason=escape");
    release(before(5));
    land();
    EXPECT_EQ(savedFirstPage(), kStored);
    EXPECT_EQ(savedLayout().revision, 1u);
    EXPECT_EQ(vc->mainCellsForTesting().at(1).item, app("alpha"));
    EXPECT_EQ(layoutEvents("editCancelled"), 1);
}

TEST_F(DragDropTest, ADropOntoNothingCancels) {
    pickUp(iconOf(app("alpha")));
    release({-5, -5}); // outside the grid view
    land();
    EXPECT_EQ(savedFirstPage(), kStored);
    EXPECT_EQ(layoutEvents("mutationResult"), 0);
    EXPECT_EQ(viewLines.back(), "dragDrop action=cancel count=1 surface=main");
}

TEST_F(DragDropTest, ARefusedSaveKeepsTheCommittedLayoutAndFliesTheIconsBack) {
    commandClick({app("bravo"), app("charlie")});
    // Another writer saves first: the coordinator's revision is stale from now on.
    const core::LayoutDocument committed = coordinator->committed();
    base::runToCompletion(main, store->save(committed, committed.revision));
    const base::Point bravoHome = iconOf(app("bravo"));
    const base::Point charlieHome = iconOf(app("charlie"));

    pickUp(iconOf(app("bravo")));
    dwellAt(before(6));
    release(before(6));
    settle();
    EXPECT_EQ(coordinator->committed(), committed);
    EXPECT_FALSE(coordinator->draft());
    EXPECT_FALSE(scene().isEditing);
    ASSERT_TRUE(vc->errorMessageForTesting());
    EXPECT_EQ(viewLines.back().rfind("failure kind=storageFailure", 0), 0u);
    EXPECT_EQ(firstPageOf(savedLayout()), kStored);
    // Both icons fly from the drop point to their old places, which stay hidden meanwhile.
    const auto flying = flights();
    ASSERT_EQ(flying.size(), 2u);
    EXPECT_EQ(flying.at(0)->position(), bravoHome);
    EXPECT_EQ(flying.at(1)->position(), charlieHome);
    EXPECT_TRUE(viewOf(app("bravo"))->isDragSource());
    land();
    EXPECT_TRUE(flights().empty());
    EXPECT_FALSE(viewOf(app("bravo"))->isDragSource());
    EXPECT_EQ(vc->mainCellsForTesting().at(2).item, app("bravo"));
}

TEST_F(DragDropTest, ALongPressEntersEditModeAndIsNoClick) {
    mouse(ui::MouseEvent::Type::leftMouseDown, iconOf(app("alpha")));
    hold(0.49);
    EXPECT_FALSE(scene().isEditing);
    hold(0.02);
    EXPECT_TRUE(scene().isEditing);
    EXPECT_FALSE(vc->editSessionForTesting().isImplicit());
    release(iconOf(app("alpha")));
    EXPECT_TRUE(requested.empty());
    EXPECT_TRUE(scene().isEditing);
    // In a sorted order the long press explains why nothing can move instead.
    openSmall();
    vc->applyDisplayOptions(DisplayOptions{{4, 2}, core::SortMode::name, false});
    mouse(ui::MouseEvent::Type::leftMouseDown, iconOf(app("alpha")));
    hold(0.5);
    release(iconOf(app("alpha")));
    EXPECT_FALSE(scene().isEditing);
    EXPECT_FALSE(vc->surfaceForTesting().sortNotice().isHidden());
    EXPECT_TRUE(requested.empty());
}

TEST_F(DragDropTest, InAnOpenEditSessionADropChangesOnlyTheDraft) {
    flags({.option = true});
    dragTo(iconOf(app("alpha")), before(5));
    EXPECT_TRUE(scene().isEditing);
    ASSERT_TRUE(coordinator->draft());
    EXPECT_EQ(firstPageOf(*coordinator->draft()).at(4), "bundle:alpha");
    EXPECT_EQ(firstPageOf(savedLayout()), kStored);
    flags({}); // the session commits with the drop in it
    EXPECT_EQ(savedFirstPage().at(4), "bundle:alpha");
}

TEST_F(DragDropTest, AFolderMovesButNeverCombinesNorOpensANewPage) {
    const LayoutItem tools = LayoutItem::folder(toolsID());
    pickUp(iconOf(tools));
    moveTo(onto(2)); // the middle of Bravo: a folder inserts beside it
    EXPECT_FALSE(vc->drag()->target);
    moveTo(rightEdge());
    hold(0.5);
    hold(0.9);
    EXPECT_FALSE(vc->drag()->newPage);
    EXPECT_EQ(vc->surfaceForTesting().dotViews().size(), 2u);
    hold(0.5);
    key(ui::keyCode::escape, "\x1b");
    click({30, 700}); // nothing is left to drop
    EXPECT_EQ(firstPageOf(savedLayout()), kStored);

    openSmall(); // a new layout, with a folder of its own
    dragTo(iconOf(LayoutItem::folder(toolsID())), before(5));
    Ids expected = kStored;
    expected.erase(expected.begin());
    expected.insert(expected.begin() + 4, "folder:Tools");
    EXPECT_EQ(savedFirstPage(), expected);
}

TEST_F(DragDropTest, EachDropAsksForOneMutation) {
    using Action = DragDropResolver::DropAction;
    using core::ContainerID;
    using core::LayoutMutation;
    const DropCommitter& committer = vc->dragsForTesting().committerForTesting();
    const core::LayoutDocument& document = coordinator->committed();
    const base::Uuid page = document.pages.at(0).id;
    const core::LayoutFolder& folder = document.folders.at(0);
    const ContainerID folderPage = ContainerID::folderPage(folder.id, folder.pages.at(0).id);
    const auto carrying = [](std::vector<LayoutItem> members) {
        Drag drag;
        drag.item = members.at(0);
        drag.members = std::move(members);
        return drag;
    };
    const Drag alpha = carrying({app("alpha")});
    const Drag stack = carrying({app("bravo"), app("charlie")});
    const Drag toolsDrag = carrying({LayoutItem::folder(folder.id)});
    const struct {
        const char* name;
        Action action;
        Drag carried;
        std::optional<LayoutMutation> expected;
    } cases[] = {
        {"a single application", Action::reorder(ContainerID::page(page), 3), alpha,
         LayoutMutation::moveApp("bundle:alpha", ContainerID::page(page), 3)},
        {"a stack", Action::reorder(ContainerID::page(page), 3), stack,
         LayoutMutation::moveApps({"bundle:bravo", "bundle:charlie"}, ContainerID::page(page), 3)},
        {"the new page",
         Action::reorder(ContainerID::page(vc->dragsForTesting().newPageIDForTesting()), 0), stack,
         LayoutMutation::moveAppsToNewPage({"bundle:bravo", "bundle:charlie"})},
        {"a folder on a main page", Action::reorder(ContainerID::page(page), 5), toolsDrag,
         LayoutMutation::moveFolder(folder.id, page, 5)},
        {"a folder into a folder's page", Action::reorder(folderPage, 0), toolsDrag, std::nullopt},
        {"a new folder", Action::createFolder("bundle:delta", "bundle:alpha"), alpha,
         LayoutMutation::createFolder("bundle:delta", "bundle:alpha", "Folder")},
        {"a new folder of a stack", Action::createFolder("bundle:delta", "bundle:bravo"), stack,
         LayoutMutation::createFolderWithApps("bundle:delta", {"bundle:bravo", "bundle:charlie"},
                                              "Folder")},
        // One application goes after everything stored on the folder's last page; a stack
        // after the folder's other applications.
        {"into a folder", Action::moveIntoFolder(folder.id), alpha,
         LayoutMutation::moveApp("bundle:alpha", folderPage, 2)},
        {"a stack into a folder", Action::moveIntoFolder(folder.id), stack,
         LayoutMutation::moveApps({"bundle:bravo", "bundle:charlie"}, folderPage, 2)},
        {"a cancel", Action::cancel(), alpha, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(committer.mutationFor(c.action, c.carried), c.expected);
    }
    const struct {
        const char* name;
        Action action;
        Drag carried;
        const char* reason;
    } refused[] = {
        {"a page that has gone", Action::reorder(ContainerID::page(base::Uuid::random()), 0), alpha,
         "the drop target no longer exists"},
        {"a folder that has gone", Action::moveIntoFolder(base::Uuid::random()), alpha,
         "the folder no longer exists"},
        {"a folder into a folder", Action::moveIntoFolder(folder.id), toolsDrag,
         "the folder no longer exists"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        try {
            (void)committer.mutationFor(c.action, c.carried);
            ADD_FAILURE() << "not refused";
        } catch (const core::LauncherError& error) {
            EXPECT_EQ(error, core::LauncherError::invalidMutation(c.reason));
        }
    }
}

TEST_F(DragDropTest, ARefusedMutationIsShownAndTheSessionDiscarded) {
    // The folder is emptied (and so removed) in the session's draft while the drag hovers its
    // tile: the drop finds no folder to go into.
    pickUp(iconOf(app("alpha")));
    moveTo(onto(0));
    base::runToCompletion(
        main, coordinator->apply(core::LayoutMutation::moveApps(
                  {"bundle:kilo", "bundle:lima"},
                  core::ContainerID::page(coordinator->committed().pages.at(0).id), 0)));
    release(onto(0));
    land();
    EXPECT_FALSE(coordinator->draft());
    EXPECT_FALSE(scene().isEditing);
    ASSERT_TRUE(vc->errorMessageForTesting());
    EXPECT_EQ(viewLines.back(), "failure kind=invalidMutation");
    EXPECT_EQ(firstPageOf(savedLayout()), kStored);
    EXPECT_EQ(vc->mainCellsForTesting().at(1).item, app("alpha"));
}

TEST_F(DragDropTest, TheDragWritesItsStepsToTheEvidence) {
    std::vector<base::Json> lines;
    vc->setPointerEvidence(std::make_shared<TrackingEvidenceLog>([&](std::string_view bytes) {
        const base::Json line = base::Json::parse(bytes);
        if (line["kind"] == "drag") {
            lines.push_back(line);
        }
    }));
    commandClick({app("bravo"), app("charlie")});
    pickUp(iconOf(app("bravo")));
    moveTo(onto(5)); // Foxtrot, one slot on for the gap
    dwellAt(before(6));
    moveTo(rightEdge());
    hold(0.5);
    dwellAt(onto(3));
    release(onto(3));
    land();
    std::vector<std::string> steps;
    for (const base::Json& line : lines) {
        steps.push_back(line["type"].get<std::string>() + ":" + line["detail"].get<std::string>());
        EXPECT_TRUE(line["x"].is_number_integer());
        EXPECT_LE(line["t"].get<double>(), clock.now());
    }
    // Held at the edge, the gap follows the pointer before the page turns.
    EXPECT_EQ(steps,
              (std::vector<std::string>{"began:main stack 2", "target:app", "target:none",
                                        "placeholder:5", "placeholder:4", "edgePage:1",
                                        "placeholder:3", "drop:reorder main slot 9 stack 2"}));
    EXPECT_EQ(pagesOf(savedLayout()).at(0).back(), "bundle:charlie");
}

} // namespace
} // namespace velmora::presentation::testing
