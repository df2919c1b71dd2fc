#pragma once

#include "base/WeakPtr.h"
#include "input/InputReadiness.h"
#include "input/TakeoverArbiter.h"
#include "input/TakeoverEventTapping.h"

#include <functional>
#include <memory>
#include <string>

namespace velmora::input {

// Installs and removes the takeover tap on request of the input lifecycle, asks for the
// permission on every event, keeps the takeover's readiness and writes short event lines for
// diagnostics. Main thread only.
class TakeoverController {
public:
    using TapFactory = std::function<std::unique_ptr<TakeoverEventTapping>()>;

    // The text sent when a tap starts.
    static constexpr std::string_view createdMessage =
        "takeover tap created (session, head, default; type30 + keyDown)";
    // The reason a failed start leaves in the readiness, and the text sent for it.
    static constexpr std::string_view creationFailedReason = "takeover tap creation failed";

    // A controller without a tap over `arbiter` (not null); `makeTap` makes each new tap and
    // `isTrusted` answers whether this process may take over input now.
    TakeoverController(std::unique_ptr<TakeoverArbiter> arbiter, TapFactory makeTap,
                       std::function<bool()> isTrusted);
    // Removes the tap without reporting anything.
    ~TakeoverController();

    TakeoverController(const TakeoverController&) = delete;
    TakeoverController& operator=(const TakeoverController&) = delete;

    // Installs the tap when `allowed` and trusted; removes it otherwise.
    void apply(bool allowed);
    // Removes the tap, recording `reason` in the readiness.
    void stop(const std::string& reason);

    // What the takeover can observe now; "takeover not started" at first.
    const InputReadiness& readiness() const { return readiness_; }
    // Whether a tap is installed.
    bool isTapInstalled() const { return tap_ != nullptr; }
    TakeoverArbiter& arbiter() { return *arbiter_; }

    // Told each event line ("takeover tap created (...)", "takeover tap removed (...)", ...).
    std::function<void(const std::string&)> onEvent = {};
    // Told that the system turned the tap off and it should be installed again.
    std::function<void()> onNeedsRebuild = {};

private:
    TakeoverVerdict handleEvent(const TakeoverEvent& event);
    void tapDisabled(const std::string& reason);
    void send(const std::string& message);

    std::unique_ptr<TakeoverArbiter> arbiter_;
    TapFactory makeTap_;
    std::function<bool()> isTrusted_;
    // Shared so that a handler that removes the tap keeps it alive until it returns.
    std::shared_ptr<TakeoverEventTapping> tap_ = nullptr;
    InputReadiness readiness_ = InputReadiness::unavailable("takeover not started");
    base::WeakPtrFactory<TakeoverController> weakFactory_{this};
};

} // namespace velmora::input
