#pragma once

namespace velmora::input {

// The phase of one trackpad contact.
enum class TouchPhase { began, moved, stationary, ended, cancelled };

// Whether a contact in `phase` is on the pad: began, moved or stationary.
constexpr bool isTouching(TouchPhase phase) {
    return phase == TouchPhase::began || phase == TouchPhase::moved ||
           phase == TouchPhase::stationary;
}

} // namespace velmora::input
