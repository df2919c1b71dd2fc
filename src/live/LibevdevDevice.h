#pragma once

#include "base/Clock.h"
#include "live/EvdevDevice.h"

#include <filesystem>
#include <memory>
#include <string>

struct libevdev;

namespace velmora::live {

// A multitouch touchpad opened read-only and read through libevdev, which keeps the slots and
// makes the resynchronisation after a SYN_DROPPED. Only indirect pointing devices with
// multitouch slots are opened: never keyboards, touchscreens or anything else. Event times
// come from the kernel on CLOCK_MONOTONIC (the uptime clock); where the kernel cannot stamp
// them so, they are stamped on receipt with `clock`.
class LibevdevDevice final : public EvdevDevice {
public:
    // The touchpad at `path`; none when it cannot be opened or is no multitouch touchpad.
    // `clock` outlives the device.
    static std::unique_ptr<LibevdevDevice> open(const std::filesystem::path& path,
                                                const base::UptimeClock& clock);
    ~LibevdevDevice() override;

    LibevdevDevice(const LibevdevDevice&) = delete;
    LibevdevDevice& operator=(const LibevdevDevice&) = delete;

    Status next(bool syncMode, EvdevEvent& event) override;
    int pollDescriptor() const override { return descriptor_; }
    TouchpadDescription describe() const override;

private:
    LibevdevDevice(int descriptor, libevdev* device, const base::UptimeClock& clock);

    int descriptor_ = -1;
    libevdev* device_ = nullptr; // owned
    const base::UptimeClock& clock_;
    bool kernelStampsUptime_ = false;
    std::string deviceID_ = "unknown";
};

} // namespace velmora::live
