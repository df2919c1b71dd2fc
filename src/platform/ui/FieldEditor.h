#pragma once

#include "platform/ui/KeyEvent.h"
#include "platform/ui/TextCommand.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::ui {

class TextField;

// The text editor a window lends to the text field being edited: the insertion point, the
// marked (still composing) text of an input method, typing and the editing commands. A window
// shares one among its fields unless its field-editor provider hands out another. Offsets are
// byte offsets into the field's UTF-8 text, always on code-point boundaries. Main thread.
class FieldEditor {
public:
    FieldEditor() = default;
    virtual ~FieldEditor();

    FieldEditor(const FieldEditor&) = delete;
    FieldEditor& operator=(const FieldEditor&) = delete;

    // The field being edited, or nullptr.
    TextField* client() const { return client_; }
    // Where typing goes.
    std::size_t insertionPoint() const { return insertion_; }
    void setInsertionPoint(std::size_t offset);
    // Moves the insertion point to the end of the text.
    void moveToEndOfDocument();

    // The range of text an input method is still composing, if any.
    bool hasMarkedText() const { return marked_.has_value(); }
    std::optional<std::pair<std::size_t, std::size_t>> markedRange() const { return marked_; }
    // Replaces the marked text (or inserts at the insertion point) with `text`, still marked;
    // an empty text ends the composition and removes it.
    void setMarkedText(std::string_view text);
    // Keeps the marked text as typed text, telling the field's owner of it.
    void unmarkText();
    // Replaces the marked text (or inserts at the insertion point) with `text`.
    void insertText(std::string_view text);

    // Handles a key for the client: an editing command (offered to the client's owner first)
    // or typed characters; false when the key means nothing here.
    bool keyDown(const KeyEvent& event);
    // Carries out `command` without asking the owner; false when it does nothing here.
    bool perform(TextCommand command);
    // The command `event` stands for, if any.
    static std::optional<TextCommand> commandFor(const KeyEvent& event);

private:
    friend class TextField;

    void begin(TextField& client);
    void end();
    void replace(std::size_t start, std::size_t length, std::string_view text);

    TextField* client_ = nullptr; // not owned: the field clears it when editing ends
    std::size_t insertion_ = 0;
    std::optional<std::pair<std::size_t, std::size_t>> marked_; // start, length
};

} // namespace velmora::ui
