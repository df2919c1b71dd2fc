/*
 * Shows text by forwarding its properties to a TextLayer, which is also the view's layer. The text
 * and its style are read back from that layer, so measuring and accessibility use what was last
 * set.
 */
#include "platform/ui/Label.h"

#include "platform/ui/TextLayer.h"
#include "platform/ui/TextMeasuring.h"

#include <optional>
#include <utility>

namespace velmora::ui {

// Delegates so that the new layer has a name and can serve both the base class and textLayer_.
Label::Label(base::Rect frame) : Label(frame, TextLayer::make()) {}

Label::Label(base::Rect frame, std::shared_ptr<TextLayer> layer)
    : View(frame, false, layer), textLayer_(*layer) {
    textLayer_.setForegroundColor(Color::label());
    setAccessibilityElement(true);
    setAccessibilityRole(AccessibilityRole::staticText);
}

const std::string& Label::text() const {
    return textLayer_.string();
}
void Label::setText(std::string text) {
    textLayer_.setString(std::move(text));
}
const Font& Label::font() const {
    return textLayer_.font();
}
void Label::setFont(Font font) {
    textLayer_.setFont(font);
}
Color Label::textColor() const {
    return textLayer_.foregroundColor();
}
void Label::setTextColor(Color color) {
    textLayer_.setForegroundColor(color);
}
TextAlignment Label::alignment() const {
    return textLayer_.alignment();
}
void Label::setAlignment(TextAlignment alignment) {
    textLayer_.setAlignment(alignment);
}
TextTruncation Label::truncation() const {
    return textLayer_.truncation();
}
void Label::setTruncation(TextTruncation truncation) {
    textLayer_.setTruncation(truncation);
}
bool Label::wraps() const {
    return textLayer_.isWrapped();
}
void Label::setWraps(bool wraps) {
    textLayer_.setWrapped(wraps);
}

base::Size Label::intrinsicSize(const TextMeasuring& measurer) const {
    std::optional<double> wrapWidth;
    // The preferred width counts only for a wrapping label: 200 is passed on as the wrap width
    // when wraps() is true, and otherwise the text is measured with no width limit.
    if (wraps() && preferredMaxLayoutWidth_ > 0) {
        wrapWidth = preferredMaxLayoutWidth_;
    }
    return measurer.measure(text(), font(), wrapWidth);
}

// Read from the text on each call, so it follows setText() without a separate update.
std::string Label::accessibilityLabel() const {
    return text();
}

} // namespace velmora::ui
