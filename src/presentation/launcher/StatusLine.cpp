/*
 * Sets up one centred label, empty and hidden at first, and shows it whenever a text is given,
 * even an empty one.
 */
#include "presentation/launcher/StatusLine.h"

#include "core/model/AccessibilityIdentifier.h"
#include "platform/ui/Font.h"

namespace velmora::presentation {

StatusLine::StatusLine() {
    label_->setText({});
    label_->setFont(ui::Font::system(12));
    label_->setTextColor(ui::Color::white(1, 0.75));
    label_->setAlignment(ui::TextAlignment::center);
    label_->setTruncation(ui::TextTruncation::middle);
    label_->setAccessibilityIdentifier(core::accessibilityIdentifier("statusLabel"));
    label_->setHidden(true);
}

void StatusLine::show(const std::optional<std::string>& text) {
    // Without a text the label is emptied as well as hidden, so no old message stays in it.
    label_->setText(text.value_or(std::string{}));
    label_->setHidden(!text.has_value());
}

} // namespace velmora::presentation
