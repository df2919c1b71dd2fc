#pragma once

#include "platform/ui/Layer.h"
#include "platform/ui/Panel.h"

#include <cstdint>
#include <memory>

namespace velmora::presentation {

// The panel over the strip a menu bar or a top panel takes at the top of the launcher's screen,
// at the status level above it, showing the matching strip of the launcher's backdrop so that
// the launcher covers the whole screen. It never takes the keyboard or becomes the main
// window, so a click on it leaves the launcher window key. Its `mirror` layer is a whole-screen
// copy of the backdrop hung from the panel's top edge; what it shows and where is the window
// controller's. Main thread.
class MenuBarCoverPanel final : public ui::Panel {
public:
    // The same workspaces as the launcher window.
    static constexpr std::uint64_t collectionBehaviorBits =
        ui::Window::canJoinAllSpaces | ui::Window::stationary | ui::Window::fullScreenAuxiliary |
        ui::Window::canJoinAllApplications;

    // A configured, hidden cover panel on `windowServer`.
    explicit MenuBarCoverPanel(ui::WindowServer& windowServer);

    bool canBecomeKeyWindow() const override { return false; }
    bool canBecomeMainWindow() const override { return false; }

    // The layer that shows the backdrop, the only sublayer of the content's layer.
    ui::Layer& mirror() const { return *mirror_; }

private:
    std::shared_ptr<ui::Layer> mirror_ = ui::Layer::make(); // owned; made before the panel is
};

} // namespace velmora::presentation
