#pragma once

#include <xcb/xcb.h>

#include <optional>

namespace velmora::live {

// The root window of screen `screenNumber` of a connection; nothing when it has no such screen.
std::optional<xcb_window_t> rootWindowOfScreen(xcb_connection_t* connection, int screenNumber);

} // namespace velmora::live
