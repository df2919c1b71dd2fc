#pragma once

#include "base/Geometry.h"
#include "platform/ui/AccessibilityNotification.h"
#include "platform/ui/AccessibilityRole.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora::ui {

class Window;

// One thing assistive technology sees: a view, or an element a view stands up for a part of
// itself (a badge). Automation tests find elements by identifier across a window
// (Window::accessibilityElement). Main thread.
class AccessibilityElement {
public:
    virtual ~AccessibilityElement() = default;

    // Whether the element is exposed; a hidden element's children may still be.
    bool isAccessibilityElement() const { return accessibilityElement_; }
    void setAccessibilityElement(bool element) { accessibilityElement_ = element; }
    AccessibilityRole accessibilityRole() const { return accessibilityRole_; }
    void setAccessibilityRole(AccessibilityRole role) { accessibilityRole_ = role; }
    virtual std::string accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }
    const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(std::string identifier) {
        accessibilityIdentifier_ = std::move(identifier);
    }
    bool isAccessibilitySelected() const { return accessibilitySelected_; }
    void setAccessibilitySelected(bool selected) { accessibilitySelected_ = selected; }

    // The element's rectangle in global screen space (bottom left, y up); empty when it is not
    // in a window.
    virtual base::Rect accessibilityFrame() const = 0;
    // Acts as a click would; true when the element took the press.
    virtual bool accessibilityPerformPress() { return false; }
    // The elements below this one, front to back as assistive technology walks them.
    virtual std::vector<AccessibilityElement*> accessibilityChildren() const { return {}; }
    // The window the element is shown in, or nullptr.
    virtual Window* accessibilityWindow() const = 0;

    // Tells the window's accessibility observer (assistive technology, tests) about a change.
    void postAccessibilityNotification(AccessibilityNotification notification);
    // The first exposed element with `identifier` in this subtree, depth first, or nullptr.
    AccessibilityElement* findAccessibilityElement(std::string_view identifier);

private:
    bool accessibilityElement_ = false;
    AccessibilityRole accessibilityRole_ = AccessibilityRole::none;
    std::string accessibilityLabel_;
    std::string accessibilityIdentifier_;
    bool accessibilitySelected_ = false;
};

} // namespace velmora::ui
