#pragma once

#include "presentation/window/ScreenProviding.h"

namespace velmora::ui {
class WindowServer;
}

namespace velmora::presentation {

// The screens of the window server: a display's identifier is its own (on Linux the connector
// name, so a change of resolution keeps it), or its frame's text when it has none.
class SystemScreenProvider final : public ScreenProviding {
public:
    // Lists the screens of `windowServer`, which must outlive the provider.
    explicit SystemScreenProvider(ui::WindowServer& windowServer);

    std::vector<ScreenInfo> screens() const override;
    std::optional<ui::Screen> display(const base::Rect& frame) const override;
    Cancel observeScreenParameters(std::function<void()> handler) const override;

private:
    ui::WindowServer& windowServer_; // not owned
};

} // namespace velmora::presentation
