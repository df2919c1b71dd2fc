/*
 * Answers screen queries from the window server afresh on each call, keeping no list of its own,
 * and forwards its change notifications to observers until they cancel.
 */
#include "presentation/window/SystemScreenProvider.h"

#include "platform/ui/WindowServer.h"

#include <memory>

namespace velmora::presentation {

SystemScreenProvider::SystemScreenProvider(ui::WindowServer& windowServer)
    : windowServer_(windowServer) {}

std::vector<ScreenInfo> SystemScreenProvider::screens() const {
    std::vector<ScreenInfo> result;
    for (const ui::Screen& screen : windowServer_.screens()) {
        result.push_back(ScreenInfo{screen.id.empty() ? frameIdentifier(screen.frame) : screen.id,
                                    screen.frame});
    }
    return result;
}

std::optional<ui::Screen> SystemScreenProvider::display(const base::Rect& frame) const {
    for (ui::Screen& screen : windowServer_.screens()) {
        // Compares frames exactly, so pass a frame taken from screens(); one from before a
        // resolution change finds nothing.
        if (screen.frame == frame) {
            return std::move(screen);
        }
    }
    return std::nullopt;
}

ScreenProviding::Cancel
SystemScreenProvider::observeScreenParameters(std::function<void()> handler) const {
    // The chain keeps its handlers; a cancelled one stays in it and does nothing.
    auto live = std::make_shared<bool>(true);
    // The flag is shared by the handler and the cancel closure, so cancelling still works after
    // this provider is gone, and an observer may cancel from inside its own handler.
    windowServer_.onScreenParametersChanged.add([live, handler = std::move(handler)] {
        if (*live) {
            handler();
        }
    });
    return [live] { *live = false; };
}

} // namespace velmora::presentation
