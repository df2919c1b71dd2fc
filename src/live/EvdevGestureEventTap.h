#pragma once

#include "base/Clock.h"
#include "base/Executor.h"
#include "input/GestureEventTapping.h"
#include "live/EvdevDevice.h"
#include "live/TouchpadDirectory.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace velmora::live {

// The gesture tap on Linux: listens to every multitouch touchpad the user can read, on a
// thread of its own, and hands each assembled frame to the main executor. Touchpads plugged in
// while it runs are picked up (the device folder is watched); one that goes away ends its
// contacts with a cancelled frame. The kernel restores its own state after an overflow (a
// SYN_DROPPED is resynchronised), so the system never interrupts this tap. Nothing is
// delivered after stop() returns.
class EvdevGestureEventTap final : public input::GestureEventTapping {
public:
    using DeviceOpener =
        std::function<std::unique_ptr<EvdevDevice>(const std::filesystem::path& node)>;

    // A stopped tap delivering on `mainExecutor` (which outlives it); `clock` stamps the
    // frames of a device that goes away. `openDevice` opens one node (LibevdevDevice by
    // default) and answers none for anything that is not a readable touchpad.
    EvdevGestureEventTap(base::Executor& mainExecutor, const base::UptimeClock& clock,
                         TouchpadDirectory directory = TouchpadDirectory(),
                         DeviceOpener openDevice = {});
    // Stops the tap.
    ~EvdevGestureEventTap() override;

    EvdevGestureEventTap(const EvdevGestureEventTap&) = delete;
    EvdevGestureEventTap& operator=(const EvdevGestureEventTap&) = delete;

    // Starts the reading thread, which opens the touchpads; answers false only when the
    // thread cannot be set up. A second start while started answers true and changes nothing.
    bool start(FrameHandler onEvent, InterruptionHandler onInterruption) override;
    // Stops and joins the reading thread; frames still queued on the main executor are
    // dropped.
    void stop() override;

private:
    class Reader;
    struct Delivery;

    base::Executor& mainExecutor_;
    const base::UptimeClock& clock_;
    TouchpadDirectory directory_;
    DeviceOpener openDevice_;
    std::shared_ptr<Delivery> delivery_ = nullptr; // shared with frames queued for the main thread
    std::unique_ptr<Reader> reader_{};             // the reading thread while started
};

} // namespace velmora::live
