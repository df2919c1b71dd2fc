/*
 * Forwards the window's render, backdrop layer and background image requests straight to the view
 * controller, while the root view is fetched once at construction and served from the stored
 * pointer afterwards.
 */
#include "runtime/LauncherViewHost.h"

#include "presentation/launcher/LauncherViewController.h"
#include "presentation/views/LauncherGridView.h"

#include <utility>

namespace velmora::runtime {

LauncherViewHost::LauncherViewHost(presentation::LauncherViewController& viewController)
    : viewController_(viewController), view_(viewController.view()) {}

ui::Layer* LauncherViewHost::backgroundLayer() const {
    return &viewController_.backgroundLayer();
}

void LauncherViewHost::render(bool animatedReflow) {
    viewController_.render(animatedReflow);
}

void LauncherViewHost::setBackgroundImage(std::shared_ptr<const ui::Image> image) {
    viewController_.setBackgroundImage(std::move(image));
}

} // namespace velmora::runtime
