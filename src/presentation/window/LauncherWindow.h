#pragma once

#include "platform/ui/Panel.h"

#include <cstdint>

namespace velmora::presentation {

// The borderless, transparent panel the launcher is drawn in, laid over one whole screen at the
// floating level, on every desktop and beside full-screen applications, without taking the
// application's activation when it appears. It takes the keyboard but never becomes the main
// window. Made only through its own constructor; its frame and content are the window
// controller's. Main thread.
class LauncherWindow final : public ui::Panel {
public:
    // Every desktop, stationary, beside full-screen windows, with every application.
    static constexpr std::uint64_t collectionBehaviorBits =
        ui::Window::canJoinAllSpaces | ui::Window::stationary | ui::Window::fullScreenAuxiliary |
        ui::Window::canJoinAllApplications;

    // A configured, hidden launcher window on `windowServer`.
    explicit LauncherWindow(ui::WindowServer& windowServer);

    bool canBecomeKeyWindow() const override { return true; }
    bool canBecomeMainWindow() const override { return false; }
};

} // namespace velmora::presentation
