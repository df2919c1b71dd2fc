/*
 * Passes an element's notifications to its window and searches the tree below an element.
 */
#include "platform/ui/AccessibilityElement.h"

#include "platform/ui/Window.h"

namespace velmora::ui {

void AccessibilityElement::postAccessibilityNotification(AccessibilityNotification notification) {
    // Outside a window the notification is dropped.
    if (Window* window = accessibilityWindow()) {
        window->accessibilityNotificationPosted(*this, notification);
    }
}

AccessibilityElement* AccessibilityElement::findAccessibilityElement(std::string_view identifier) {
    // An unexposed element cannot match, but its children are still searched.
    if (accessibilityElement_ && accessibilityIdentifier_ == identifier) {
        return this;
    }
    for (AccessibilityElement* child : accessibilityChildren()) {
        if (AccessibilityElement* found = child->findAccessibilityElement(identifier)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace velmora::ui
