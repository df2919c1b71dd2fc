#include "live/X11Screen.h"

namespace velmora::live {

std::optional<xcb_window_t> rootWindowOfScreen(xcb_connection_t* connection, int screenNumber) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int index = 0; screens.rem > 0 && index < screenNumber; ++index) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        return std::nullopt;
    }
    return screens.data->root;
}

} // namespace velmora::live
