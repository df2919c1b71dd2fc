// The search field and the folder name field: typing into the query around an input method,
// the field's own commands, the query written back after a render, and renaming a folder.
#include "LauncherHarness.h"

#include "platform/ui/FieldEditor.h"
#include "presentation/views/FolderPanelView.h"

namespace velmora::presentation::testing {
namespace {

using core::LayoutItem;

class TextFieldTest : public LauncherHarness {
public:
    ui::TextField& search() const { return vc->surfaceForTesting().searchField().textField(); }
    ui::FieldEditor& editor() const { return *window.activeFieldEditor(); }
    void openTools() {
        click(iconCentre(0)); // the folder is the first item
        ASSERT_EQ(scene().openFolderID, toolsID());
    }
    ui::TextField& nameField() const {
        return vc->folderPresenterForTesting().panel()->nameField();
    }
    // Edits the folder's name to `text` as typed.
    void editName(const std::string& text) {
        ASSERT_TRUE(window.makeFirstResponder(&nameField()));
        nameField().setText(text);
    }
    void pressReturn() { key(ui::keyCode::returnKey, "\r"); }
    std::string storedName() const { return coordinator->committed().folders.at(0).name; }
};

TEST_F(TextFieldTest, AnInputMethodComposingInTheFieldChangesNothingUntilItCommits) {
    openSmall();
    key(ui::keyCode::tab, "\t");
    ASSERT_EQ(window.firstResponder(), &search());
    editor().setMarkedText("k");
    settle();
    EXPECT_EQ(search().text(), "k");
    EXPECT_EQ(scene().query, "");
    // A render meanwhile leaves the composition alone.
    vc->render(false);
    EXPECT_TRUE(editor().hasMarkedText());
    EXPECT_EQ(search().text(), "k");
    editor().insertText("ki"); // the input method commits its text in place of the marked
    settle();
    EXPECT_EQ(scene().query, "ki");
    EXPECT_EQ(vc->mainCellsForTesting().at(0).item, LayoutItem::app("bundle:kilo"));
    // Return during a composition goes to the input method: the text is kept, nothing opens.
    editor().setMarkedText("l");
    key(ui::keyCode::returnKey, "\r");
    EXPECT_TRUE(requested.empty());
    EXPECT_EQ(scene().query, "kil");
    EXPECT_EQ(search().text(), "kil");
}

TEST_F(TextFieldTest, TheFirstKeystrokeInTheFieldEndsEditModeBeforeTheQuery) {
    openSmall();
    flags({.option = true});
    key(ui::keyCode::tab, "\t");
    ASSERT_TRUE(scene().isEditing);
    type("g");
    EXPECT_EQ(search().text(), "g");
    EXPECT_EQ(window.firstResponder(), &search());
    EXPECT_FALSE(scene().isEditing);
    EXPECT_FALSE(coordinator->draft());
    EXPECT_EQ(scene().query, "g");
}

TEST_F(TextFieldTest, ArrowsBelongToTheFieldUntilThereIsAQuery) {
    openSmall();
    key(ui::keyCode::tab, "\t");
    key(ui::keyCode::downArrow, "\uF701");
    EXPECT_EQ(scene().focusIndex, std::nullopt); // the caret moved instead
    EXPECT_EQ(window.firstResponder(), &search());
    type("zz");
    ASSERT_TRUE(content().searchResults.empty());
    key(ui::keyCode::rightArrow, "\uF703");
    EXPECT_EQ(scene().focusIndex, std::nullopt); // no results: no focus, yet consumed
    EXPECT_EQ(editor().insertionPoint(), 2u);
}

TEST_F(TextFieldTest, TheFieldFollowsTheQueryAfterEachRender) {
    openSmall();
    type("ec");
    EXPECT_EQ(searchText(), "ec");
    key(ui::keyCode::escape, "\x1b"); // the field's cancel is the scene's escape
    EXPECT_EQ(scene().query, "");
    EXPECT_EQ(searchText(), "");
    EXPECT_TRUE(dismissals.empty());
    // Backspace on the grid drops the query's last character; the field follows.
    type("ec");
    key(ui::keyCode::tab, "\t");
    ASSERT_EQ(window.firstResponder(), vc->view().get());
    key(ui::keyCode::deleteBackward, "\x7f");
    EXPECT_EQ(scene().query, "e");
    EXPECT_EQ(searchText(), "e");
}

TEST_F(TextFieldTest, ARenameIsTrimmedAndSubmittedOnce) {
    openSmall();
    openTools();
    editName("  Games  ");
    pressReturn(); // Return, and then the end of editing, both commit
    EXPECT_EQ(storedName(), "Games");
    EXPECT_EQ(layoutEvents("mutationBegin operation=1 kind=renameFolder"), 1);
    EXPECT_EQ(layoutEvents("mutationBegin operation=2"), 0);
    EXPECT_EQ(nameField().text(), "Games");
    EXPECT_EQ(window.firstResponder(), vc->view().get());
}

TEST_F(TextFieldTest, AnEmptyOrUnchangedNameSubmitsNothing) {
    openSmall();
    openTools();
    for (const char* text : {"   ", " Tools \n", ""}) {
        SCOPED_TRACE(text);
        editName(text);
        pressReturn();
        EXPECT_EQ(nameField().text(), "Tools");
    }
    EXPECT_EQ(layoutEvents("mutationBegin"), 0);
}

TEST_F(TextFieldTest, ARenderDuringARenameKeepsWhatIsTyped) {
    openSmall();
    openTools();
    editName("Too");
    vc->render(false);
    EXPECT_EQ(nameField().text(), "Too");
    // Leaving the field by a click on the background renames, then closes the folder.
    click({30, 700});
    EXPECT_EQ(storedName(), "Too");
    EXPECT_EQ(scene().openFolderID, std::nullopt);
}

TEST_F(TextFieldTest, ARefusedRenameIsShownAndTheStoredNameReturns) {
    open(smallLayout(), /*readOnly=*/true);
    vc->applyDisplayOptions(DisplayOptions{{4, 2}, core::SortMode::custom, false});
    vc->updateCatalog(smallCatalog(), false);
    settle();
    openTools();
    editName("Other");
    pressReturn();
    EXPECT_EQ(storedName(), "Tools");
    EXPECT_EQ(nameField().text(), "Tools");
    EXPECT_EQ(viewLines.back(), "failure kind=readOnlyStore");
    EXPECT_FALSE(vc->surfaceForTesting().statusLine().label()->isHidden());
}

TEST_F(TextFieldTest, ARenameLeftWhenTheControllerGoesIsNotSubmitted) {
    openSmall();
    openTools();
    editName("Gone");
    ui::KeyEvent enter;
    enter.keyCode = ui::keyCode::returnKey;
    enter.characters = enter.charactersIgnoringModifiers = "\r";
    window.sendEvent(enter); // the rename task is queued, not run
    vc.reset();
    settle();
    EXPECT_EQ(storedName(), "Tools");
    EXPECT_EQ(layoutEvents("mutationBegin"), 0);
}

} // namespace
} // namespace velmora::presentation::testing
