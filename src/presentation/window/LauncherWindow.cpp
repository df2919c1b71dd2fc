/*
 * Sets up a see-through floating panel that stays up when the application is deactivated; it
 * starts with an empty frame, which the window controller replaces before presenting on a screen.
 */
#include "presentation/window/LauncherWindow.h"

#include "core/model/AccessibilityIdentifier.h"

namespace velmora::presentation {

LauncherWindow::LauncherWindow(ui::WindowServer& windowServer)
    : ui::Panel(windowServer, base::Rect{},
                static_cast<unsigned>(ui::Window::Style::nonactivatingPanel)) {
    setOpaque(false);
    setBackgroundColor(ui::Color::clear());
    setFloatingPanel(true);
    setHidesOnDeactivate(false);
    setLevel(Level::floating);
    setCollectionBehavior(collectionBehaviorBits);
    setAccessibilityIdentifier(core::accessibilityIdentifier("window"));
}

} // namespace velmora::presentation
