/*
 * Edits a text field's UTF-8 text one code point at a time. A key goes through keyDown(), which
 * turns it into a command or into typed characters; the client's onCommand may take a command
 * before perform() does. Changes of the text go through replace(), which hands the whole new
 * string to the client, while this object holds only the insertion point and the marked range.
 * begin() must have set a client first: without one, the public editing calls change no text.
 */
#include "platform/ui/FieldEditor.h"

#include "platform/ui/TextField.h"

#include <algorithm>

namespace velmora::ui {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx. In "é" (C3 A9), A9 & C0 is 80, so A9 continues
// the character, while C3 starts it.
bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Steps back one byte, then on over continuation bytes to the start of a code point. With "aé" (61
// C3 A9), offset 3 passes 2 and stops at 1.
std::size_t previousBoundary(const std::string& text, std::size_t offset) {
    if (offset == 0) {
        return 0;
    }
    --offset;
    while (offset > 0 && isContinuation(text[offset])) {
        --offset;
    }
    return offset;
}

// The mirror of previousBoundary: in "aé", offset 1 moves past the continuation byte at 2 and ends
// at 3, the size of the text.
std::size_t nextBoundary(const std::string& text, std::size_t offset) {
    if (offset >= text.size()) {
        return text.size();
    }
    ++offset;
    while (offset < text.size() && isContinuation(text[offset])) {
        ++offset;
    }
    return offset;
}

// Characters that type: not control characters and not the function keys' private code points
// (U+F700 to U+F8FF, three bytes from EF 9C 80 to EF A3 BF).
bool isTypable(const std::string& characters) {
    if (characters.empty()) {
        return false;
    }
    const auto first = static_cast<unsigned char>(characters[0]);
    if (first < 0x20 || first == 0x7F) {
        return false;
    }
    // Only the first character decides. The second byte separates the function keys from other
    // characters that start with EF, such as U+FF01 (EF BC 81), which can be typed.
    if (first == 0xEF && characters.size() >= 2) {
        const auto second = static_cast<unsigned char>(characters[1]);
        return !(second >= 0x9C && second <= 0xA3);
    }
    return true;
}

} // namespace

// The field points back at its editor, so that pointer is cleared before it can dangle.
FieldEditor::~FieldEditor() {
    if (client_ != nullptr) {
        client_->editor_ = nullptr;
    }
}

// Detaches the previous field, then starts with the insertion point at the end of the new field's
// text and nothing marked. Only this side of the link is set here; client.editor_ is left to the
// caller.
void FieldEditor::begin(TextField& client) {
    if (client_ != nullptr && client_ != &client) {
        client_->editor_ = nullptr;
    }
    client_ = &client;
    insertion_ = client.text().size();
    marked_.reset();
}

void FieldEditor::end() {
    client_ = nullptr;
    insertion_ = 0;
    marked_.reset();
}

void FieldEditor::setInsertionPoint(std::size_t offset) {
    if (client_ == nullptr) {
        return;
    }
    const std::string& text = client_->text();
    offset = std::min(offset, text.size());
    // An offset inside a code point moves back to its start: 1 in "é" becomes 0. The end of the
    // text is already a boundary and has no byte to test.
    while (offset > 0 && offset < text.size() && isContinuation(text[offset])) {
        --offset;
    }
    insertion_ = offset;
    client_->refresh();
}

void FieldEditor::moveToEndOfDocument() {
    if (client_ != nullptr) {
        setInsertionPoint(client_->text().size());
    }
}

// Needs a client, which callers check. Both numbers are clamped to the text, and length is
// measured from the clamped start so that the sum cannot overflow. Replacing 2 bytes at 1 with
// "xyz" leaves the insertion point at 4.
void FieldEditor::replace(std::size_t start, std::size_t length, std::string_view text) {
    std::string updated = client_->text();
    start = std::min(start, updated.size());
    length = std::min(length, updated.size() - start);
    updated.replace(start, length, text);
    // Set before the client is told, so that code reacting to the change already sees the new
    // position.
    insertion_ = start + text.size();
    client_->editorDidChangeText(std::move(updated));
}

void FieldEditor::setMarkedText(std::string_view text) {
    if (client_ == nullptr) {
        return;
    }
    // Without marked text the range is empty and sits at the insertion point, which makes the
    // replacement a plain insertion.
    const auto [start, length] =
        marked_.value_or(std::pair<std::size_t, std::size_t>{insertion_, 0});
    // The new range is in place before replace() notifies the client, so hasMarkedText() is
    // already right during that call. Marking "ka" at 3 gives the range (3, 2); marking "kan" next
    // replaces those 2 bytes and gives (3, 3).
    marked_.reset();
    if (!text.empty()) {
        marked_ = std::pair<std::size_t, std::size_t>{start, text.size()};
    }
    replace(start, length, text);
}

void FieldEditor::unmarkText() {
    if (marked_ && client_ != nullptr) {
        // The composition becomes typed text: the owner hears the text as final.
        marked_.reset();
        client_->editorDidChangeText(client_->text());
        return;
    }
    marked_.reset();
}

void FieldEditor::insertText(std::string_view text) {
    if (client_ == nullptr) {
        return;
    }
    const auto [start, length] =
        marked_.value_or(std::pair<std::size_t, std::size_t>{insertion_, 0});
    // Cleared before the change is reported, so the client hears the inserted text as final and
    // not as a composition.
    marked_.reset();
    replace(start, length, text);
}

std::optional<TextCommand> FieldEditor::commandFor(const KeyEvent& event) {
    // With Command the arrows go to the ends of the line, as in any text field of the platform.
    if (event.modifiers.command) {
        switch (event.keyCode) {
        case keyCode::leftArrow:
        case keyCode::upArrow:
            return TextCommand::moveToBeginningOfLine;
        case keyCode::rightArrow:
        case keyCode::downArrow:
            return TextCommand::moveToEndOfLine;
        default:
            // Other keys keep their plain meaning under Command: Command-Return is still
            // insertNewline.
            break;
        }
    }
    switch (event.keyCode) {
    case keyCode::returnKey:
    case keyCode::keypadEnter:
        return TextCommand::insertNewline;
    case keyCode::escape:
        return TextCommand::cancelOperation;
    case keyCode::tab:
        return event.modifiers.shift ? TextCommand::insertBacktab : TextCommand::insertTab;
    case keyCode::upArrow:
        return TextCommand::moveUp;
    case keyCode::downArrow:
        return TextCommand::moveDown;
    case keyCode::leftArrow:
        return TextCommand::moveLeft;
    case keyCode::rightArrow:
        return TextCommand::moveRight;
    case keyCode::deleteBackward:
        return TextCommand::deleteBackward;
    case keyCode::forwardDelete:
        return TextCommand::deleteForward;
    case keyCode::home:
        return TextCommand::moveToBeginningOfLine;
    case keyCode::end:
        return TextCommand::moveToEndOfLine;
    default:
        return std::nullopt;
    }
}

bool FieldEditor::keyDown(const KeyEvent& event) {
    TextField* client = client_;
    if (client == nullptr) {
        return false;
    }
    if (const auto command = commandFor(event)) {
        // An input method composing text takes its own keys.
        if (!marked_ && client->onCommand && client->onCommand(*client, *command)) {
            return true;
        }
        return perform(*command);
    }
    // Shortcuts are not typed as text; false tells the caller that the key was not used.
    if (event.modifiers.command || event.modifiers.control || !isTypable(event.characters)) {
        return false;
    }
    insertText(event.characters);
    return true;
}

bool FieldEditor::perform(TextCommand command) {
    // Checked again because onCommand runs before this in keyDown() and may have ended the
    // editing.
    if (client_ == nullptr) {
        return false;
    }
    const std::string& text = client_->text();
    switch (command) {
    case TextCommand::moveLeft:
        setInsertionPoint(previousBoundary(text, insertion_));
        return true;
    case TextCommand::moveRight:
        setInsertionPoint(nextBoundary(text, insertion_));
        return true;
    case TextCommand::moveToBeginningOfLine:
        setInsertionPoint(0);
        return true;
    case TextCommand::moveToEndOfLine:
        setInsertionPoint(text.size());
        return true;
    case TextCommand::deleteBackward:
        // At the start of the text nothing is deleted, yet the key counts as handled. Otherwise a
        // whole code point goes: with "aé" and the insertion point at 3, start is 1 and 2 bytes
        // are removed.
        if (insertion_ > 0) {
            const std::size_t start = previousBoundary(text, insertion_);
            marked_.reset();
            replace(start, insertion_ - start, {});
        }
        return true;
    case TextCommand::deleteForward:
        if (insertion_ < text.size()) {
            marked_.reset();
            // The deletion starts at the insertion point, so the point stays where it is.
            replace(insertion_, nextBoundary(text, insertion_) - insertion_, {});
        }
        return true;
    case TextCommand::insertNewline:
        // Return accepts a composition as typed text; with nothing marked it changes nothing but
        // is still reported as handled.
        unmarkText();
        return true;
    // These have no effect on the text, so false leaves them to the caller.
    case TextCommand::cancelOperation:
    case TextCommand::insertTab:
    case TextCommand::insertBacktab:
    case TextCommand::moveUp:
    case TextCommand::moveDown:
        return false;
    }
    return false;
}

} // namespace velmora::ui
