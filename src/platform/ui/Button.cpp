/*
 * Builds a push button from the view's own layer, which draws the bezel, and a text sublayer,
 * which holds the title and font so that they are stored nowhere else. Mouse, Space, key
 * equivalent and accessibility presses all end in performClick. Since the action may destroy the
 * button, each of those paths finishes its work on the button before the call and touches no
 * member after it.
 */
#include "platform/ui/Button.h"

#include "platform/ui/TextLayer.h"
#include "platform/ui/TextMeasuring.h"
#include "platform/ui/Transaction.h"

#include <cmath>
#include <utility>

namespace velmora::ui {
namespace {

constexpr Color kBezel = Color::white(1);
constexpr Color kHighlightedBezel = Color::white(0.82);
constexpr Color kBezelBorder = Color::white(0, 0.25);
constexpr double kCornerRadius = 6;

} // namespace

Button::Button(std::string title, base::Rect frame)
    : View(frame, true), titleLayer_(TextLayer::make()) {
    layer().setBackgroundColor(kBezel);
    layer().setBorderColor(kBezelBorder);
    layer().setBorderWidth(1);
    layer().setCornerRadius(kCornerRadius);
    titleLayer_->setForegroundColor(Color::label());
    titleLayer_->setAlignment(TextAlignment::center);
    titleLayer_->setTruncation(TextTruncation::middle);
    titleLayer_->setString(std::move(title));
    layer().addSublayer(titleLayer_);
    // Called by hand because a virtual call made while View is being constructed does not reach
    // this class. The title layer must already exist, as this gives it its first frame.
    sizeDidChange();
    setAccessibilityElement(true);
    setAccessibilityRole(AccessibilityRole::button);
}

Button::~Button() = default;

const std::string& Button::title() const {
    return titleLayer_->string();
}
void Button::setTitle(std::string title) {
    titleLayer_->setString(std::move(title));
}
const Font& Button::font() const {
    return titleLayer_->font();
}
void Button::setFont(Font font) {
    titleLayer_->setFont(font);
}

void Button::performClick() {
    // Copy: the action may replace itself or drop the button.
    auto action = action_;
    if (action) {
        action();
    }
}

base::Size Button::intrinsicSize(const TextMeasuring& measurer) const {
    const base::Size text = measurer.measure(title(), font(), std::nullopt);
    // Rounding up keeps a fractional text size from being cut: text of 40.2 by 15.5 gives 41 + 28
    // = 69 by 16 + 8 = 24.
    return base::Size{std::ceil(text.width) + 2 * horizontalPadding,
                      std::ceil(text.height) + 2 * verticalPadding};
}

bool Button::performKeyEquivalent(const KeyEvent& event) {
    // The test for an empty equivalent matters: without it, a key event that carries no characters
    // would match a button that has none set.
    if (isHidden() || keyEquivalent_.empty() || event.modifiers.hasCommandLikeModifier() ||
        event.charactersIgnoringModifiers != keyEquivalent_) {
        return false;
    }
    performClick();
    return true;
}

std::string Button::accessibilityLabel() const {
    return title();
}

bool Button::accessibilityPerformPress() {
    performClick();
    return true;
}

void Button::mouseDown(const MouseEvent&) {
    setHighlighted(true);
}

void Button::mouseUp(const MouseEvent& event) {
    // The highlight goes before the action runs, and also when the release falls outside the
    // button, which cancels the click.
    setHighlighted(false);
    if (bounds().contains(convertFromWindow(event.locationInWindow))) {
        performClick();
    }
}

bool Button::keyDown(const KeyEvent& event) {
    // Space with a command-like modifier is reported as not handled, so it stays free for other
    // uses.
    if (event.keyCode == keyCode::space && !event.modifiers.hasCommandLikeModifier()) {
        performClick();
        return true;
    }
    return false;
}

void Button::sizeDidChange() {
    // The title follows the bezel at once; it never slides.
    Transaction still;
    // Has to be set before the frame changes; the transaction covers the rest of this function and
    // ends with it.
    still.setDisableActions(true);
    // The horizontal inset is 7, half of what intrinsicSize reserves on each side, so a button at
    // its intrinsic width leaves the title some slack before it truncates.
    const base::Rect b = bounds();
    // One line, centred vertically: the title layer takes the bezel less its padding.
    titleLayer_->setFrame(b.insetBy(horizontalPadding / 2, verticalPadding));
}

void Button::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    layer().setBackgroundColor(highlighted ? kHighlightedBezel : kBezel);
}

} // namespace velmora::ui
