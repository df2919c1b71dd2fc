#pragma once

namespace velmora::ui {

// What an element is to assistive technology and to the automation tests.
enum class AccessibilityRole { none, group, staticText, button, window };

} // namespace velmora::ui
