#pragma once

#include "base/Geometry.h"
#include "platform/ui/AccessibilityElement.h"

#include <memory>

namespace velmora::presentation {

class LauncherItemView;

// The accessibility element that stands for a tile's delete badge: a "Delete" button whose
// press asks for the tile's deletion. It lives as long as its tile and holds it weakly. Main
// thread.
class DeleteBadgeElement final : public ui::AccessibilityElement {
public:
    // The badge element of `owner`, which must be held by a shared pointer.
    explicit DeleteBadgeElement(const LauncherItemView& owner);

    // The owner's badge on screen; empty when the owner is gone or in no window.
    base::Rect accessibilityFrame() const override;
    // Runs the owner's delete action, if any; always taken.
    bool accessibilityPerformPress() override;
    // The owner's window, or nullptr.
    ui::Window* accessibilityWindow() const override;

private:
    std::weak_ptr<const LauncherItemView> owner_ = {}; // weak: the owner owns this element
};

} // namespace velmora::presentation
