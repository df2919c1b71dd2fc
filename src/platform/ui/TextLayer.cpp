/*
 * Each setter here stores its new value and then calls contentDidChange(), without comparing it
 * with the old one, so setting an equal value reports a change as well.
 */
#include "platform/ui/TextLayer.h"

#include <utility>

namespace velmora::ui {

void TextLayer::setString(std::string string) {
    string_ = std::move(string);
    contentDidChange();
}

void TextLayer::setFont(Font font) {
    font_ = font;
    contentDidChange();
}

void TextLayer::setForegroundColor(Color color) {
    foregroundColor_ = color;
    contentDidChange();
}

void TextLayer::setAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    contentDidChange();
}

void TextLayer::setTruncation(TextTruncation truncation) {
    truncation_ = truncation;
    contentDidChange();
}

void TextLayer::setWrapped(bool wrapped) {
    wrapped_ = wrapped;
    contentDidChange();
}

} // namespace velmora::ui
