/*
 * Drives two text fields in one window and checks their text, their editor and what the owner is
 * told. Making a field first responder lends it a field editor; key events reach that editor
 * through the window or by a direct keyDown call, and its edits appear in the field's text.
 * Callbacks append to a shared log, so the order of notifications can be compared. A field that
 * loses focus or leaves the window has no current editor.
 */
#include "platform/ui/TextField.h"

#include "platform/ui/FakeWindowServer.h"
#include "platform/ui/FieldEditor.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::ui {
namespace {

using base::Rect;

// Gives both character fields the same text and sets no modifiers; a test that wants Command sets
// it on the returned event.
KeyEvent typed(std::string characters, std::uint16_t code = keyCode::unknown) {
    KeyEvent event;
    event.keyCode = code;
    event.characters = characters;
    event.charactersIgnoringModifiers = characters;
    return event;
}

class TextFieldTest : public ::testing::Test {
protected:
    TextFieldTest() {
        window.contentView()->addSubview(search);
        window.contentView()->addSubview(name);
        // Only search reports to the log, so edits to name leave no entries.
        search->onTextChange = [this](TextField& f) { log.push_back("change " + f.text()); };
        search->onEndEditing = [this](TextField&) { log.push_back("end"); };
    }

    // Declared before the window, which is built with it, so it is also destroyed after the
    // window.
    testing::FakeWindowServer server;
    Window window{server, Rect::make(0, 0, 300, 100), 0};
    std::shared_ptr<TextField> search = std::make_shared<TextField>(Rect::make(10, 60, 200, 20));
    std::shared_ptr<TextField> name = std::make_shared<TextField>(Rect::make(10, 20, 200, 20));
    std::vector<std::string> log;
};

TEST_F(TextFieldTest, TypingEditsAtTheInsertionPointAndTellsTheOwner) {
    ASSERT_TRUE(window.makeFirstResponder(search.get()));
    FieldEditor* editor = search->currentEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(window.activeFieldEditor(), editor);
    window.sendEvent(typed("a"));
    window.sendEvent(typed("é"));
    // The é is two bytes in UTF-8, and the arrow must step over both for b to land between a and
    // é.
    window.sendEvent(typed("\xEF\x9C\x82", keyCode::leftArrow)); // back over the é
    window.sendEvent(typed("b"));
    EXPECT_EQ(search->text(), "abé");
    window.sendEvent(typed("\x7f", keyCode::deleteBackward));
    EXPECT_EQ(search->text(), "aé");
    editor->moveToEndOfDocument();
    // The insertion point is a byte offset: at the end of "aé" it is 3, not 2.
    EXPECT_EQ(editor->insertionPoint(), search->text().size());
    // Command with an arrow goes to an end of the line.
    KeyEvent home = typed("\xEF\x9C\x82", keyCode::leftArrow);
    home.modifiers.command = true;
    EXPECT_EQ(FieldEditor::commandFor(home), TextCommand::moveToBeginningOfLine);
    EXPECT_TRUE(editor->keyDown(home));
    EXPECT_EQ(editor->insertionPoint(), 0u);
    KeyEvent end = typed("\xEF\x9C\x81", keyCode::downArrow);
    end.modifiers.command = true;
    EXPECT_EQ(FieldEditor::commandFor(end), TextCommand::moveToEndOfLine);
    EXPECT_TRUE(editor->keyDown(end));
    EXPECT_EQ(editor->insertionPoint(), search->text().size());
    // Keys with Command are shortcuts, not typing.
    KeyEvent shortcut = typed("a");
    shortcut.modifiers.command = true;
    EXPECT_FALSE(editor->keyDown(shortcut));
    // Three typed characters and one deletion make four entries; moving the insertion point and
    // the refused shortcut add none.
    EXPECT_EQ(log, (std::vector<std::string>{"change a", "change aé", "change abé", "change aé"}));

    // Moving the focus ends the editing.
    ASSERT_TRUE(window.makeFirstResponder(name.get()));
    EXPECT_EQ(search->currentEditor(), nullptr);
    EXPECT_EQ(log.back(), "end");
    EXPECT_EQ(name->currentEditor(), editor); // the window's one editor, lent again
}

TEST_F(TextFieldTest, TheOwnerTakesCommandsFirstExceptWhileAnInputMethodComposes) {
    std::vector<TextCommand> offered;
    // Returning true claims the command. Here moveUp is declined, and the editor's keyDown then
    // returns false for it.
    search->onCommand = [&](TextField&, TextCommand command) {
        offered.push_back(command);
        return command == TextCommand::insertNewline || command == TextCommand::moveDown;
    };
    window.makeFirstResponder(search.get());
    FieldEditor& editor = *search->currentEditor();
    EXPECT_TRUE(editor.keyDown(typed("\r", keyCode::returnKey)));
    EXPECT_TRUE(editor.keyDown(typed("\xEF\x9C\x81", keyCode::downArrow)));
    EXPECT_FALSE(editor.keyDown(typed("\xEF\x9C\x80", keyCode::upArrow))); // nobody takes it
    EXPECT_EQ(offered, (std::vector<TextCommand>{TextCommand::insertNewline, TextCommand::moveDown,
                                                 TextCommand::moveUp}));

    // Marked text is the unfinished composition; it already shows in the field's text.
    editor.setMarkedText("ka");
    EXPECT_TRUE(editor.hasMarkedText());
    EXPECT_EQ(search->text(), "ka");
    // Return during a composition keeps it as typed text and is not offered to the owner, who
    // hears the text as final.
    log.clear();
    editor.keyDown(typed("\r", keyCode::returnKey));
    // Still the three commands from before the composition, so Return was not offered.
    EXPECT_EQ(offered.size(), 3u);
    EXPECT_FALSE(editor.hasMarkedText());
    EXPECT_EQ(log, (std::vector<std::string>{"change ka"}));
    editor.setMarkedText("か");
    EXPECT_EQ(search->text(), "kaか");
    // Only the marked part is replaced; the "ka" committed earlier stays in front of it.
    editor.insertText("漢"); // the input method commits: the marked text is replaced
    EXPECT_FALSE(editor.hasMarkedText());
    EXPECT_EQ(search->text(), "ka漢");
}

TEST_F(TextFieldTest, AProviderLendsItsOwnEditorToTheFieldsItChooses) {
    FieldEditor sceneEditor;
    // The provider is asked per field. For name it returns null, and the field still gets an
    // editor, just not this one.
    window.setFieldEditorProvider(
        [&](const TextField& client) { return &client == search.get() ? &sceneEditor : nullptr; });
    window.makeFirstResponder(search.get());
    EXPECT_EQ(search->currentEditor(), &sceneEditor);
    window.makeFirstResponder(name.get());
    ASSERT_NE(name->currentEditor(), nullptr);
    EXPECT_NE(name->currentEditor(), &sceneEditor);

    // Setting the text while editing puts the insertion point at its end.
    name->setText("Games");
    EXPECT_EQ(name->currentEditor()->insertionPoint(), 5u);
    // A field that leaves the window stops being edited.
    name->removeFromSuperview();
    EXPECT_EQ(name->currentEditor(), nullptr);
    // Removing the focused field also leaves the window without a first responder.
    EXPECT_EQ(window.firstResponder(), nullptr);
}

} // namespace
} // namespace velmora::ui
