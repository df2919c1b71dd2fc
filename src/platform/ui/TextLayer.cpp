#include "platform/ui/TextLayer.h"

#include <utility>

namespace velmora::ui {

void TextLayer::setString(std::string string) {
    string_ = std::move(string);
    setNeedsDisplay();
}

void TextLayer::setFont(Font font) {
    font_ = font;
    setNeedsDisplay();
}

void TextLayer::setForegroundColor(Color color) {
    foregroundColor_ = color;
    setNeedsDisplay();
}

void TextLayer::setAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void TextLayer::setTruncation(TextTruncation truncation) {
    truncation_ = truncation;
    setNeedsDisplay();
}

void TextLayer::setWrapped(bool wrapped) {
    wrapped_ = wrapped;
    setNeedsDisplay();
}

} // namespace velmora::ui
