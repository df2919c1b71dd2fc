/*
 * Implements a panel as a window whose floating state is recorded only in its level. Turning
 * floating off sets the normal level, not whichever level came before.
 */
#include "platform/ui/Panel.h"

namespace velmora::ui {

Panel::Panel(WindowServer& windowServer, base::Rect contentRect, unsigned style)
    : Window(windowServer, contentRect, style, true) {}

void Panel::setFloatingPanel(bool floating) {
    setLevel(floating ? Level::floating : Level::normal);
}

} // namespace velmora::ui
