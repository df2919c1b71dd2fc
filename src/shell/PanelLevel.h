#pragma once

namespace velmora::shell {

// Where a shell panel stands among windows: with ordinary windows, or above the full-screen
// launcher and its menu-bar cover (one above the status level).
enum class PanelLevel : int {
    normal = 0,
    aboveLauncher = 26,
};

} // namespace velmora::shell
