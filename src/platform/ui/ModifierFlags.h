#pragma once

namespace velmora::ui {

// The modifier keys held during an event. On Linux the Control key plays Command's part and the
// Super key Control's, so that the usual shortcuts sit under the usual fingers.
struct ModifierFlags {
    bool shift = false;
    bool control = false;
    bool option = false;
    bool command = false;

    // True when any of Control, Option or Command is held (Shift does not count).
    constexpr bool hasCommandLikeModifier() const { return control || option || command; }

    friend bool operator==(const ModifierFlags&, const ModifierFlags&) = default;
};

} // namespace velmora::ui
