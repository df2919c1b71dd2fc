// The multi-selection: Command-clicks, the rubber band on the main page and in a folder, the
// container rule, and the order a stack takes.
#include "DragHarness.h"

#include "presentation/launcher/Selection.h"

namespace velmora::presentation::testing {
namespace {

using core::LayoutItem;
using Ids = std::vector<std::string>;

LayoutItem app(const char* name) {
    return LayoutItem::app(std::string("bundle:") + name);
}

class SelectionTest : public DragHarness {
public:
    void SetUp() override { openSmall(); }
    const Selection& selection() const { return vc->selectionForTesting().selection(); }
    Ids selected() const {
        Ids ids(selection().apps().begin(), selection().apps().end());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // A band dragged with Command from `from` through `via` to `to`, released there.
    void band(base::Point from, std::vector<base::Point> via) {
        mouse(ui::MouseEvent::Type::leftMouseDown, from, {.command = true});
        for (const base::Point& point : via) {
            mouse(ui::MouseEvent::Type::leftMouseDragged, point, {.command = true});
        }
        mouse(ui::MouseEvent::Type::leftMouseUp, via.back(), {.command = true});
    }
    // Empty space above the first row, and the middle of a slot's cell.
    base::Point aboveGrid() const {
        const base::Rect first = grid().cellFrame(0);
        return {first.minX() - 10, first.minY() - 10};
    }
    base::Point cellMiddle(std::int64_t slot) const {
        const base::Rect cell = grid().cellFrame(slot);
        return {cell.midX(), cell.midY()};
    }
};

TEST_F(SelectionTest, ACommandClickTogglesAnApplication) {
    commandClick({app("alpha")});
    EXPECT_EQ(selected(), (Ids{"bundle:alpha"}));
    EXPECT_TRUE(viewOf(app("alpha"))->isSelected());
    EXPECT_TRUE(requested.empty()); // nothing opened
    commandClick({app("alpha")});
    EXPECT_TRUE(selection().isEmpty());
    EXPECT_FALSE(viewOf(app("alpha"))->isSelected());
    // A Command-click on a folder selects nothing and opens nothing.
    commandClick({LayoutItem::folder(toolsID())});
    EXPECT_TRUE(selection().isEmpty());
    EXPECT_FALSE(scene().openFolderID);
}

TEST_F(SelectionTest, AClickInAnotherContainerStartsTheSelectionAfresh) {
    click(onto(0));
    const LayoutItem kilo = app("kilo");
    const base::Point kiloAt = inFolder(kilo);
    mouse(ui::MouseEvent::Type::leftMouseDown, kiloAt, {.command = true});
    mouse(ui::MouseEvent::Type::leftMouseUp, kiloAt, {.command = true});
    EXPECT_EQ(selected(), (Ids{"bundle:kilo"}));
    EXPECT_EQ(selection().container(), toolsID());
    key(ui::keyCode::escape, "\x1b"); // clears the selection first
    EXPECT_TRUE(selection().isEmpty());
    mouse(ui::MouseEvent::Type::leftMouseDown, kiloAt, {.command = true});
    mouse(ui::MouseEvent::Type::leftMouseUp, kiloAt, {.command = true});
    key(ui::keyCode::escape, "\x1b");
    key(ui::keyCode::escape, "\x1b"); // closes the folder
    ASSERT_FALSE(scene().openFolderID);
    commandClick({app("alpha")});
    EXPECT_EQ(selected(), (Ids{"bundle:alpha"}));
    EXPECT_FALSE(selection().container());
}

TEST_F(SelectionTest, ABandSelectsTheApplicationsItCovers) {
    // From above the grid across the first row and back: what it leaves drops out again.
    band(aboveGrid(), {cellMiddle(2), cellMiddle(1)});
    EXPECT_EQ(selected(), (Ids{"bundle:alpha"})); // the folder in slot 0 is never selected
    EXPECT_FALSE(vc->selectionForTesting().hasBand());
    // A second band adds to the first; shrinking it gives up only what it added.
    const base::Rect row = grid().cellFrame(3);
    const base::Point start{row.maxX() + 10, row.minY() - 10};
    mouse(ui::MouseEvent::Type::leftMouseDown, start, {.command = true});
    mouse(ui::MouseEvent::Type::leftMouseDragged, cellMiddle(7), {.command = true});
    EXPECT_EQ(selected(), (Ids{"bundle:alpha", "bundle:charlie", "bundle:golf"}));
    EXPECT_TRUE(viewOf(app("golf"))->isSelected());
    mouse(ui::MouseEvent::Type::leftMouseDragged, cellMiddle(3), {.command = true});
    EXPECT_EQ(selected(), (Ids{"bundle:alpha", "bundle:charlie"}));
    EXPECT_FALSE(viewOf(app("golf"))->isSelected());
    mouse(ui::MouseEvent::Type::leftMouseUp, cellMiddle(3), {.command = true});
    EXPECT_EQ(selected(), (Ids{"bundle:alpha", "bundle:charlie"}));
    // A plain click on the background clears it.
    click({30, 700});
    EXPECT_TRUE(selection().isEmpty());
}

TEST_F(SelectionTest, ABandInAnOpenFolderStaysInsideItsPlate) {
    commandClick({app("alpha")});
    click(onto(0)); // opening the folder is a plain click: it clears the selection
    EXPECT_TRUE(selection().isEmpty());
    const base::Rect plate = vc->folderPresenterForTesting().geometry()->plateFrame;
    // Inside the plate the band takes only the folder's applications.
    band({plate.minX() + 4, plate.minY() + 4}, {inFolder(app("lima"))});
    EXPECT_EQ(selected(), (Ids{"bundle:kilo", "bundle:lima"}));
    EXPECT_EQ(selection().container(), toolsID());
    // Outside it nothing starts, and the selection stays as it was.
    band({plate.minX() - 30, plate.minY() - 30}, {{plate.midX(), plate.midY()}});
    EXPECT_EQ(selected(), (Ids{"bundle:kilo", "bundle:lima"}));
    EXPECT_TRUE(scene().openFolderID);
}

TEST_F(SelectionTest, CommandPressesNeedTheCustomOrderNoSearchAndAWritableLayout) {
    vc->applyDisplayOptions(DisplayOptions{{4, 2}, core::SortMode::name, false});
    commandClick({app("alpha")});
    EXPECT_TRUE(selection().isEmpty());
    EXPECT_EQ(requested, (Ids{"bundle:alpha"})); // a plain click
}

TEST(SelectionModelTest, TheOrderIsTheLayoutsWithFolderMembersInTheirPlace) {
    core::LayoutDocument document = smallLayout();
    Selection selection;
    for (const char* id : {"bundle:juliet", "bundle:lima", "bundle:alpha", "bundle:gone"}) {
        selection.insert(id, std::nullopt);
    }
    EXPECT_EQ(selection.ordered(document), (Ids{"bundle:lima", "bundle:alpha", "bundle:juliet"}));
    // A band begun in another container starts empty there rather than carrying the old ones.
    const base::Uuid folder = document.folders.at(0).id;
    selection.beginBand({0, 0}, folder);
    EXPECT_TRUE(selection.isEmpty());
    EXPECT_EQ(selection.container(), folder);
    selection.coverBand({"bundle:kilo"});
    selection.endBand();
    selection.insert("bundle:alpha", std::nullopt);
    EXPECT_EQ(selection.ordered(document), (Ids{"bundle:alpha"}));
}

} // namespace
} // namespace velmora::presentation::testing
