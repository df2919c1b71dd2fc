#pragma once

namespace velmora::ui {

// What an element is to assistive technology and to the automation tests.
enum class AccessibilityRole {
    none,
    group,
    staticText,
    button,
    textField,
    searchField,
    image,
    window,
};

} // namespace velmora::ui
