#pragma once

#include "presentation/window/LauncherViewControlling.h"

#include <memory>

namespace velmora::presentation {
class LauncherViewController;
}

namespace velmora::runtime {

// Lets the launcher window host the launcher's view controller: the window asks for its
// content, its backdrop layer, a render and the backdrop image, and this hands each request on.
// Main thread.
class LauncherViewHost final : public presentation::LauncherViewControlling {
public:
    // Hosts `viewController`, which outlives this object.
    explicit LauncherViewHost(presentation::LauncherViewController& viewController);

    LauncherViewHost(const LauncherViewHost&) = delete;
    LauncherViewHost& operator=(const LauncherViewHost&) = delete;

    const std::shared_ptr<ui::View>& view() const override { return view_; }
    ui::Layer* backgroundLayer() const override;
    void render(bool animatedReflow) override;
    void setBackgroundImage(std::shared_ptr<const ui::Image> image) override;

private:
    presentation::LauncherViewController& viewController_; // not owned
    // The controller's root view, which it keeps for its life, as the window takes it.
    std::shared_ptr<ui::View> view_;
};

} // namespace velmora::runtime
