#pragma once

#include "base/Geometry.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextCommand.h"
#include "platform/ui/TextStyle.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace velmora::ui {

class FieldEditor;
class Layer;
class TextLayer;

// A single line of editable text (or a plain label when not editable), with a placeholder shown
// while it is empty. Taking the focus starts editing with the window's field editor; losing it
// ends editing. The owner learns of changes through the callbacks. Main thread.
class TextField : public View {
public:
    // An empty field covering `frame`.
    explicit TextField(base::Rect frame = {});
    ~TextField() override;

    // The text, UTF-8. Setting it while editing moves the insertion point to the end.
    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    const Font& font() const;
    void setFont(Font font);
    Color textColor() const { return textColor_; }
    void setTextColor(Color color);
    Color placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(Color color);
    TextAlignment alignment() const;
    void setAlignment(TextAlignment alignment);
    TextTruncation truncation() const;
    void setTruncation(TextTruncation truncation);
    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }
    // The fill behind the text; nothing draws none.
    void setBackgroundColor(std::optional<Color> color);

    // Called after the user changed the text (typing, deleting, composing).
    std::function<void(TextField&)> onTextChange;
    // Called when editing ended (the field lost the focus).
    std::function<void(TextField&)> onEndEditing;
    // Offered every editing command first; true when the owner handled it.
    std::function<bool(TextField&, TextCommand)> onCommand;

    // The editor while the field is being edited, else nullptr.
    FieldEditor* currentEditor() const { return editor_; }

    bool acceptsFirstResponder() const override { return editable_; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool keyDown(const KeyEvent& event) override;
    std::string accessibilityLabel() const override;

private:
    friend class FieldEditor;

    // The editor changed the text.
    void editorDidChangeText(std::string text);
    // Shows the text or the placeholder and places the caret.
    void refresh();
    void sizeDidChange() override;

    std::string text_;
    std::string placeholder_;
    Color textColor_ = Color::label();
    Color placeholderColor_ = Color::white(0.5, 0.6);
    bool editable_ = true;
    std::shared_ptr<TextLayer> textLayer_; // owned; a sublayer of the backing layer
    std::shared_ptr<Layer> caretLayer_;    // owned; shown while editing
    FieldEditor* editor_ = nullptr;        // not owned: the window's, lent while editing
};

} // namespace velmora::ui
