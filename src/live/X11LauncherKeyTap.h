#pragma once

#include "base/Executor.h"
#include "input/KeyFields.h"
#include "input/TakeoverEventTapping.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace velmora::live {

class X11KeyGrabber;

// The takeover tap on an X11 desktop. The system's own pinch has no counterpart here, so only
// the keyboard's launcher key (the XF86LaunchA keysym) is watched: it is grabbed on the root
// window with any modifiers, and each press holds the keyboard until the handler's verdict is
// in. A swallowed press is taken; one that passes (or is delivered to this application) is
// replayed to the window with the focus as if nothing had grabbed it. A verdict that does not
// come within the grabber's time-out releases the press and reports the tap as disabled
// ("timeout"). Main thread, except for the grabber's own.
class X11LauncherKeyTap final : public input::TakeoverEventTapping {
public:
    // The keysym of the keyboard's launcher key.
    static constexpr std::uint32_t launcherKeysym = 0x1008FF4A; // XF86LaunchA

    // A stopped tap on `display` (DISPLAY when none), delivering on `mainExecutor`, which
    // outlives it.
    explicit X11LauncherKeyTap(base::Executor& mainExecutor,
                               std::optional<std::string> display = std::nullopt);
    ~X11LauncherKeyTap() override;

    X11LauncherKeyTap(const X11LauncherKeyTap&) = delete;
    X11LauncherKeyTap& operator=(const X11LauncherKeyTap&) = delete;

    // Grabs the launcher key; false without an X server, or when another client holds it.
    bool start(Handler handler, DisabledHandler onDisabled) override;
    void stop() override;

    // The key-down the arbiter reads for a press with X modifier `state`.
    static input::KeyFields keyFields(std::uint16_t state, bool isAutorepeat);

private:
    struct Session;

    base::Executor& mainExecutor_;
    std::optional<std::string> display_;
    std::shared_ptr<Session> session_ = nullptr; // while started
};

} // namespace velmora::live
