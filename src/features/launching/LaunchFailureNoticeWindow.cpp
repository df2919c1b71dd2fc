/*
 * Closes the panel by two routes, the Escape key and the cancel command, and leaves the rest to
 * ui::Panel.
 */
#include "features/launching/LaunchFailureNoticeWindow.h"

namespace velmora::launching {

LaunchFailureNoticeWindow::LaunchFailureNoticeWindow(ui::WindowServer& windowServer,
                                                     base::Rect contentRect)
    : ui::Panel(windowServer, contentRect, static_cast<unsigned>(ui::Window::Style::titled)) {}

void LaunchFailureNoticeWindow::keyDown(const ui::KeyEvent& event) {
    if (event.keyCode == ui::keyCode::escape) {
        close();
        // Escape stops here, so the base class does not handle it on a closed panel.
        return;
    }
    ui::Panel::keyDown(event);
}

void LaunchFailureNoticeWindow::cancelOperation() {
    close();
}

} // namespace velmora::launching
