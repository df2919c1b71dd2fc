#pragma once

#include "base/CallbackChain.h"
#include "base/Uuid.h"
#include "input/GestureSample.h"
#include "presentation/display/DismissReason.h"
#include "presentation/display/DisplayState.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora::presentation {

// Decides how far the full-screen launcher is shown. Pinch samples move the progress with the
// fingers; letting go hands it to a fixed-step spring that settles on shown or hidden, stepped
// by tick() from the window's display link. Toggles and dismissals are the other ways in and
// out. It owns no window: the window draws from what the callbacks report. Progress 0 is hidden
// and 1 fully shown, and it is never clamped here. Main thread only; callbacks run inside the
// call that changed the state and may call back in.
class DisplayCoordinator {
public:
    using ReduceMotion = std::function<bool()>;

    // A hidden coordinator. `reduceMotion` answers the system's setting (kept for the window);
    // with `animatesOrdinaryTransitions` false, toggles and ordinary dismissals jump.
    DisplayCoordinator(ReduceMotion reduceMotion, bool animatesOrdinaryTransitions);

    DisplayCoordinator(const DisplayCoordinator&) = delete;
    DisplayCoordinator& operator=(const DisplayCoordinator&) = delete;

    // A pinch session began: starts tracking, catches a settle in flight, or arms an outward
    // session while hidden.
    void handleBegan(const input::GestureSample& sample);
    // A step of a session: moves the tracked progress to the origin plus the sample's delta.
    void handleChanged(const input::GestureSample& sample);
    // The fingers let go: settles toward the target the release position and speed point to.
    void handleEnded(const input::GestureSample& sample);
    // The session was cancelled: settles back to where it began.
    void handleCancelled(const input::GestureSample& sample);

    // Shows when hidden, hides when shown, turns a settle round; a tracked gesture hides at once.
    void toggle();
    // Hides for `reason`; tells onDismissRequested first, whatever the state.
    void dismiss(DismissReason reason);
    // Advances the spring by `elapsed` seconds since the previous display frame.
    void tick(double elapsed);

    // The current state.
    const DisplayState& state() const { return state_; }
    // The reason that came with the latest change to hidden; none for a toggle or a gesture.
    std::optional<DismissReason> lastHideReason() const { return lastHideReason_; }
    // Whether the system asks for reduced motion now; the window skips its scale effect then.
    bool reduceMotion() const { return reduceMotion_ && reduceMotion_(); }
    // Whether toggles and ordinary dismissals go through settling.
    bool animatesOrdinaryTransitions() const { return animatesOrdinaryTransitions_; }

    // The screen the launcher is shown on, if any.
    const std::optional<std::string>& presentedScreenID() const { return presentedScreenID_; }
    // Records the screen the launcher window presents on (none when it leaves); only the
    // launcher window calls it.
    void setPresentedScreenID(std::optional<std::string> screenID) {
        presentedScreenID_ = std::move(screenID);
    }
    // Told (progress, isPresented) after every change of state, each tracking and settle step
    // included; isPresented is false only for hidden.
    base::CallbackChain<double, bool> onPresentationChanged;
    // Told true when the state becomes settling and false when it stops being settling.
    base::CallbackChain<bool> onSettlingChanged;
    // Told the reason of every dismiss(), before anything else happens.
    base::CallbackChain<DismissReason> onDismissRequested;

private:
    struct TrackPoint {
        double t = 0; // sample time stamp
        double p = 0; // progress at that time
    };

    void setState(DisplayState next, std::optional<DismissReason> hideReason);
    void beginTracking(const input::GestureSample& sample, bool originVisible,
                       double originProgress);
    void beginSettling(bool targetVisible, double progress, double velocity);
    // Ends a settle or a jump on its target, hidden with the pending reason.
    void arrive(bool targetVisible);
    double releaseVelocity(double fallback) const;

    DisplayState state_ = DisplayState::Hidden{};
    std::optional<DismissReason> lastHideReason_ = std::nullopt;
    ReduceMotion reduceMotion_ = nullptr;
    std::optional<std::string> presentedScreenID_ = std::nullopt;
    bool animatesOrdinaryTransitions_ = true;
    std::optional<DismissReason> pendingHideReason_ = std::nullopt; // reported on arrival
    std::optional<double> lastTimestamp_ = std::nullopt;            // of the last accepted sample
    std::optional<base::Uuid> armedSession_ = std::nullopt; // outward pinch begun while hidden
    std::vector<TrackPoint> recentTrack_ = {}; // the tracking samples of the last 0.08 s
    double settlingRemainder_ = 0;             // seconds not yet taken by whole spring steps
    std::uint64_t stateGeneration_ = 0;        // counts state changes; a nested one supersedes
};

} // namespace velmora::presentation
