/*
 * Shows a line of text through two sublayers, one for the text or placeholder and one for the
 * caret, while the window's field editor handles the keys. editor_ marks the editing session: it
 * is set on becoming first responder, cleared on resigning, and tested wherever the two states
 * differ. Edited text comes in through editorDidChangeText(), text from the program through
 * setText(). Both end up in refresh(), which derives the two layers afresh from the current state.
 */
#include "platform/ui/TextField.h"

#include "platform/ui/FieldEditor.h"
#include "platform/ui/TextLayer.h"
#include "platform/ui/TextMeasuring.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowServer.h"

#include <algorithm>
#include <utility>

namespace velmora::ui {
namespace {

constexpr double kCaretWidth = 1;

} // namespace

TextField::TextField(base::Rect frame)
    : View(frame, true), textLayer_(TextLayer::make()), caretLayer_(Layer::make()) {
    textLayer_->setTruncation(TextTruncation::end);
    caretLayer_->setHidden(true);
    layer().addSublayer(textLayer_);
    layer().addSublayer(caretLayer_);
    setAccessibilityElement(true);
    setAccessibilityRole(AccessibilityRole::textField);
    refresh();
}

TextField::~TextField() {
    if (editor_ != nullptr) {
        // Detaches the editor from a field that is going away; onEndEditing is not called on this
        // path.
        editor_->end();
    }
}

// Does not call onTextChange, so a callback may set the text again without calling itself.
void TextField::setText(std::string text) {
    text_ = std::move(text);
    if (editor_ != nullptr) {
        // The marked state and insertion index belong to the old text, and the index could lie
        // beyond the end of a shorter one; the caret moves to the end instead.
        editor_->marked_.reset();
        editor_->insertion_ = text_.size();
    }
    refresh();
}

void TextField::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    refresh();
}

const Font& TextField::font() const {
    return textLayer_->font();
}

void TextField::setFont(Font font) {
    textLayer_->setFont(font);
    refresh();
}

void TextField::setTextColor(Color color) {
    textColor_ = color;
    refresh();
}

void TextField::setPlaceholderColor(Color color) {
    placeholderColor_ = color;
    refresh();
}

TextAlignment TextField::alignment() const {
    return textLayer_->alignment();
}

void TextField::setAlignment(TextAlignment alignment) {
    textLayer_->setAlignment(alignment);
    refresh();
}

TextTruncation TextField::truncation() const {
    return textLayer_->truncation();
}

void TextField::setTruncation(TextTruncation truncation) {
    // Needs no refresh(), since nothing computed there depends on the truncation.
    textLayer_->setTruncation(truncation);
}

void TextField::setBackgroundColor(std::optional<Color> color) {
    layer().setBackgroundColor(color);
}

bool TextField::becomeFirstResponder() {
    Window* window = this->window();
    // The editor comes from the window, so a field outside a window cannot be edited.
    if (window == nullptr || !editable_) {
        return false;
    }
    FieldEditor& editor = window->fieldEditor(*this);
    editor.begin(*this);
    // Must be set before refresh(), which drops the placeholder and shows the caret only when
    // there is an editor.
    editor_ = &editor;
    refresh();
    return true;
}

bool TextField::resignFirstResponder() {
    if (editor_ != nullptr) {
        editor_->end();
        // Cleared before the callback, so the owner sees a field no longer being edited and a
        // nested resign does not report the end twice.
        editor_ = nullptr;
        refresh();
        // Copy: the owner may replace its callback or drop the field.
        auto ended = onEndEditing;
        if (ended) {
            ended(*this);
        }
    }
    return true;
}

bool TextField::keyDown(const KeyEvent& event) {
    return editor_ != nullptr && editor_->keyDown(event);
}

std::string TextField::accessibilityLabel() const {
    const std::string label = View::accessibilityLabel();
    // The placeholder stands in as the label when no other is available.
    return label.empty() ? placeholder_ : label;
}

void TextField::editorDidChangeText(std::string text) {
    text_ = std::move(text);
    // The text and layers are brought up to date before anyone is told, so accessibility clients
    // and the owner find the new value.
    refresh();
    postAccessibilityNotification(AccessibilityNotification::valueChanged);
    // Called through a copy, so the owner may replace onTextChange while it runs.
    auto changed = onTextChange;
    if (changed) {
        changed(*this);
    }
}

void TextField::sizeDidChange() {
    refresh();
}

void TextField::refresh() {
    // Lives until the method returns, so every layer change below is made with actions disabled.
    Transaction still;
    still.setDisableActions(true);
    const base::Rect box = bounds();
    // The placeholder goes as soon as editing begins, even while the text is still empty.
    const bool showsPlaceholder = text_.empty() && editor_ == nullptr;
    textLayer_->setFrame(box);
    textLayer_->setString(showsPlaceholder ? placeholder_ : text_);
    textLayer_->setForegroundColor(showsPlaceholder ? placeholderColor_ : textColor_);
    const Window* window = this->window();
    // Without a window there is no text measurer to place the caret with.
    if (editor_ == nullptr || window == nullptr) {
        caretLayer_->setHidden(true);
        return;
    }
    const TextMeasuring& measurer = window->windowServer().textMeasurer();
    const Font& font = textLayer_->font();
    // Measured on an empty string, so the caret's height does not vary with the text.
    const double lineHeight = measurer.measure("", font, std::nullopt).height;
    const double whole = measurer.measure(text_, font, std::nullopt).width;
    const double before = measurer
                              .measure(std::string_view(text_).substr(0, editor_->insertionPoint()),
                                       font, std::nullopt)
                              .width;
    // Left edge of the text within the box: with a box 200 wide and text 80 wide, centred text
    // starts at 60 and right-aligned text at 120. Natural alignment counts as left here.
    double start = 0;
    switch (textLayer_->alignment()) {
    case TextAlignment::center:
        start = (box.width() - whole) / 2;
        break;
    case TextAlignment::right:
        start = box.width() - whole;
        break;
    case TextAlignment::natural:
    case TextAlignment::left:
        break;
    }
    // Text wider than the box could put the caret outside it, so x is held to 0 through 199 for a
    // box 200 wide. The inner maximum keeps the upper limit from falling below 0 in a box narrower
    // than the caret, which std::clamp does not allow.
    const double x = std::clamp(start + before, 0.0, std::max(0.0, box.width() - kCaretWidth));
    caretLayer_->setBackgroundColor(textColor_);
    caretLayer_->setFrame(base::Rect::make(x, 0, kCaretWidth, std::min(lineHeight, box.height())));
    caretLayer_->setHidden(false);
}

} // namespace velmora::ui
