/*
 * Sets up a transparent, non-activating panel whose content layer holds the mirror as a sublayer;
 * it starts with an empty frame, so it covers nothing until it is placed.
 */
#include "presentation/window/MenuBarCoverPanel.h"

#include "core/model/AccessibilityIdentifier.h"
#include "platform/ui/View.h"

namespace velmora::presentation {

MenuBarCoverPanel::MenuBarCoverPanel(ui::WindowServer& windowServer)
    : ui::Panel(windowServer, base::Rect{},
                static_cast<unsigned>(ui::Window::Style::nonactivatingPanel)) {
    setOpaque(false);
    setBackgroundColor(ui::Color::clear());
    setFloatingPanel(true);
    setHidesOnDeactivate(false);
    setLevel(Level::status);
    setCollectionBehavior(collectionBehaviorBits);
    setAccessibilityIdentifier(core::accessibilityIdentifier("menuBarCover"));

    mirror_->setContentsGravity(ui::ContentsGravity::resizeAspectFill);
    mirror_->setAnchorPoint(base::Point{0.5, 0.5});
    auto content = std::make_shared<ui::View>();
    // The mirror is as large as the whole screen, so without this clipping it would spill below
    // the strip.
    content->layer().setMasksToBounds(true);
    content->layer().addSublayer(mirror_);
    setContentView(std::move(content));
}

} // namespace velmora::presentation
