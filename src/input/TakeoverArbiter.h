#pragma once

#include "base/Clock.h"
#include "input/DockGestureFields.h"
#include "input/KeyFields.h"
#include "input/SystemExposeContextProbing.h"
#include "input/TakeoverEvent.h"
#include "input/TakeoverState.h"
#include "input/TakeoverVerdict.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace velmora::input {

// Decides, for each event the takeover tap sees, whether it goes on to the system, is taken by
// the product, or is handed to this application. Pure logic over a state snapshot pulled at each
// decision and the exposé probe; its effects leave through the callbacks. Main thread only, and
// its callbacks run inside the tap's handler, so they must do little.
class TakeoverArbiter {
public:
    // One decision on the began event of a gesture.
    struct Decision {
        TakeoverVerdict verdict = TakeoverVerdict::pass;
        std::string reason = {};
        std::optional<SystemExposeContext> context = std::nullopt; // nothing: no probe ran
        std::optional<double> probeDuration = std::nullopt;        // seconds, when a probe ran

        friend bool operator==(const Decision&, const Decision&) = default;
    };

    // Momentum phases of the system's pinch family (pinch and spread); any other Dock gesture
    // is one of the system's swipes.
    static constexpr std::array<std::uint64_t, 1> pinchFamilyMomentumPhases = {8};
    // How long the exposé probe may take, in seconds.
    static constexpr double probeBudget = 0.08;
    // Above this presentation the launcher counts as shown.
    static constexpr double shownThreshold = 0.01;

    // An arbiter over `state` (pulled afresh at each decision) and `context` (not null);
    // `uptime` times the probe and outlives the arbiter.
    TakeoverArbiter(std::function<TakeoverState()> state,
                    std::shared_ptr<SystemExposeContextProbing> context,
                    const base::UptimeClock& uptime);

    TakeoverArbiter(const TakeoverArbiter&) = delete;
    TakeoverArbiter& operator=(const TakeoverArbiter&) = delete;

    // The verdict on one event; called by the takeover controller's handler.
    TakeoverVerdict handle(const TakeoverEvent& event);
    // The verdict on one step of a Dock gesture.
    TakeoverVerdict handleGesture(const DockGestureFields& fields);
    // The verdict on one key-down.
    TakeoverVerdict handleKey(const KeyFields& key);

    // The verdict of the pinch-family gesture in progress; nothing when none is.
    const std::optional<TakeoverVerdict>& current() const { return current_; }
    // Forgets the gesture in progress (the tap went away).
    void clearCurrent() { current_.reset(); }

    // The product should stop recognising the gesture in progress: the system has it.
    std::function<void()> onSuppressOwnGesture = {};
    // The launcher key was pressed (not repeated).
    std::function<void()> onLaunchpadKey = {};
    // Told each decision on a gesture's began event.
    std::function<void(const Decision&)> onDecision = {};
    // Told each step of a pinch the product owns; nothing when it ends without a final step.
    std::function<void(const std::optional<DockGestureFields>&)> onOwnedPinch = {};

private:
    Decision decidePinch(const DockGestureFields& fields, const TakeoverState& state);
    void decideSwipeBegan(const DockGestureFields& fields);
    static bool isPinchFamily(const DockGestureFields& fields);

    std::function<TakeoverState()> state_;
    std::shared_ptr<SystemExposeContextProbing> context_;
    const base::UptimeClock& uptime_;
    std::optional<TakeoverVerdict> current_ = std::nullopt;
};

} // namespace velmora::input
