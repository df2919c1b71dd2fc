/*
 * Passes each input event to an optional closure and settles what becomes of it afterwards. A key
 * can be consumed by its closure, a modifier change is reported and still passed on, and scrolls
 * and mouse events end here. An unset closure is skipped.
 */
#include "presentation/views/LauncherGridView.h"
#include "core/model/AccessibilityIdentifier.h"

#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

namespace velmora::presentation {

using MouseType = ui::MouseEvent::Type;

LauncherGridView::LauncherGridView(base::Rect frame) : View(frame, true) {
    setAccessibilityElement(true);
    setAccessibilityRole(ui::AccessibilityRole::group);
    setAccessibilityIdentifier(core::accessibilityIdentifier("grid"));
}

std::shared_ptr<const ui::Menu> LauncherGridView::menuForEvent(const ui::MouseEvent& event) const {
    return contextMenuProvider ? contextMenuProvider(event) : nullptr;
}

bool LauncherGridView::keyDown(const ui::KeyEvent& event) {
    // An unset closure and one that answers false both fall through to the base view's handling.
    if (onKeyDown && onKeyDown(event)) {
        return true;
    }
    return View::keyDown(event);
}

bool LauncherGridView::flagsChanged(const ui::KeyEvent& event) {
    if (onFlagsChanged) {
        // The closure returns nothing, so it cannot stop the event; the base view alone decides
        // the result.
        onFlagsChanged(event);
    }
    return View::flagsChanged(event);
}

void LauncherGridView::scrollWheel(const ui::ScrollEvent& event) {
    if (onScroll) {
        onScroll(event);
    }
}

// Only the primary button reaches the press handlers: a secondary press on the background
// must never count as a background click.
void LauncherGridView::mouseDown(const ui::MouseEvent& event) {
    if (event.type == MouseType::leftMouseDown && onMouseDown) {
        onMouseDown(event);
    }
}

void LauncherGridView::mouseDragged(const ui::MouseEvent& event) {
    if (event.type == MouseType::leftMouseDragged && onMouseDragged) {
        onMouseDragged(event);
    }
}

void LauncherGridView::mouseUp(const ui::MouseEvent& event) {
    if (event.type == MouseType::leftMouseUp && onMouseUp) {
        onMouseUp(event);
    }
}

void LauncherGridView::rightMouseDown(const ui::MouseEvent& event) {
    const auto menu = menuForEvent(event);
    // The menu is built before the window is looked up; without either, nothing is shown.
    if (ui::Window* window = this->window(); menu && window != nullptr) {
        window->popUpMenu(*menu, event.locationInWindow);
    }
}

void LauncherGridView::sizeDidChange() {
    // Calls a copy, so the running closure survives even if it replaces or clears onSizeChange.
    if (const auto changed = onSizeChange) {
        changed();
    }
}

} // namespace velmora::presentation
