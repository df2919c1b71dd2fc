#pragma once

namespace velmora::ui {

// What an element tells assistive technology about a change it made.
enum class AccessibilityNotification {
    layoutChanged,   // elements appeared, disappeared or moved
    valueChanged,    // a value (a text field's text) changed
    selectedChanged, // the selection state changed
};

} // namespace velmora::ui
