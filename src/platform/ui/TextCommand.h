#pragma once

namespace velmora::ui {

// An editing command a key stands for while a text field is being edited; the field's owner
// may take it before the editor's own handling.
enum class TextCommand {
    insertNewline,   // Return, Enter
    cancelOperation, // Escape
    insertTab,
    insertBacktab,
    moveUp,
    moveDown,
    moveLeft,
    moveRight,
    moveToBeginningOfLine,
    moveToEndOfLine,
    deleteBackward,
    deleteForward,
};

} // namespace velmora::ui
