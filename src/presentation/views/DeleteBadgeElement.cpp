/*
 * Answers accessibility queries for a tile's delete badge by asking the tile each time, so frame,
 * window and action are current. Once the tile is gone, the answers are empty and a press does
 * nothing.
 */
#include "presentation/views/DeleteBadgeElement.h"
#include "core/model/AccessibilityIdentifier.h"

#include "base/Localized.h"
#include "presentation/views/LauncherItemView.h"

namespace velmora::presentation {

// The weak pointer is still empty inside the owner's own constructor, so create this element only
// after a shared pointer holds the tile.
DeleteBadgeElement::DeleteBadgeElement(const LauncherItemView& owner)
    : owner_(std::static_pointer_cast<const LauncherItemView>(owner.weak_from_this().lock())) {
    setAccessibilityElement(true);
    setAccessibilityRole(ui::AccessibilityRole::button);
    setAccessibilityLabel(base::localized("Delete"));
    if (owner.item().isApp()) {
        setAccessibilityIdentifier(core::accessibilityIdentifier("delete." + owner.item().appID()));
    }
}

base::Rect DeleteBadgeElement::accessibilityFrame() const {
    const auto owner = owner_.lock();
    return owner ? owner->convertRectToScreen(owner->badgeRect()) : base::Rect{};
}

bool DeleteBadgeElement::accessibilityPerformPress() {
    if (const auto owner = owner_.lock()) {
        // A copy: the action may replace the owner's.
        if (const auto action = owner->onDelete) {
            // The locked `owner` keeps the tile alive while the action runs.
            action();
        }
    }
    return true;
}

ui::Window* DeleteBadgeElement::accessibilityWindow() const {
    const auto owner = owner_.lock();
    return owner ? owner->window() : nullptr;
}

} // namespace velmora::presentation
