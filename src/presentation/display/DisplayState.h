#pragma once

#include "base/Uuid.h"

#include <variant>

namespace velmora::presentation {

// How far the launcher is shown: hidden, following a pinch, springing toward a target, or
// fully shown. A value; equality compares the case and every payload field.
class DisplayState {
public:
    // Nothing is shown; progress 0.
    struct Hidden {
        friend bool operator==(const Hidden&, const Hidden&) = default;
    };
    // A pinch session owns the presentation; its progress is not limited to 0...1.
    struct Tracking {
        base::Uuid session;         // the gesture session in control
        bool originVisible = false; // shown, or heading to shown, when the session took over
        double originProgress = 0;  // progress when the session took over
        double progress = 0;
        friend bool operator==(const Tracking&, const Tracking&) = default;
    };
    // The spring is carrying the presentation toward shown or hidden.
    struct Settling {
        bool targetVisible = false;
        double progress = 0;
        double velocity = 0; // progress per second
        friend bool operator==(const Settling&, const Settling&) = default;
    };
    // Fully shown; progress 1.
    struct Visible {
        friend bool operator==(const Visible&, const Visible&) = default;
    };

    // The hidden state.
    DisplayState() = default;
    // The state of that case, with its payload.
    DisplayState(Hidden hidden) : value_(hidden) {}
    DisplayState(Tracking tracking) : value_(tracking) {}
    DisplayState(Settling settling) : value_(settling) {}
    DisplayState(Visible visible) : value_(visible) {}

    // The tracking payload, or null in another state.
    const Tracking* tracking() const { return std::get_if<Tracking>(&value_); }
    // The settling payload, or null in another state.
    const Settling* settling() const { return std::get_if<Settling>(&value_); }
    // True in the hidden state.
    bool isHidden() const { return std::holds_alternative<Hidden>(value_); }
    // True in the visible state.
    bool isVisible() const { return std::holds_alternative<Visible>(value_); }
    // The launcher counts as presented in every state but hidden.
    bool isPresented() const { return !isHidden(); }
    // The payload progress while tracking or settling, 0 when hidden, 1 when visible.
    double progress() const;

    friend bool operator==(const DisplayState&, const DisplayState&) = default;

private:
    std::variant<Hidden, Tracking, Settling, Visible> value_ = Hidden{};
};

} // namespace velmora::presentation
