#include "live/LibevdevDevice.h"

#include "base/NumberFormat.h"

#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <string_view>

namespace velmora::live {
namespace {

bool isMultitouchTouchpad(const libevdev* device) {
    const bool slots = libevdev_has_event_code(device, EV_ABS, ABS_MT_SLOT) &&
                       libevdev_has_event_code(device, EV_ABS, ABS_MT_TRACKING_ID) &&
                       libevdev_has_event_code(device, EV_ABS, ABS_MT_POSITION_X) &&
                       libevdev_has_event_code(device, EV_ABS, ABS_MT_POSITION_Y);
    const bool indirect = (libevdev_has_property(device, INPUT_PROP_POINTER) ||
                           libevdev_has_property(device, INPUT_PROP_BUTTONPAD)) &&
                          !libevdev_has_property(device, INPUT_PROP_DIRECT);
    const bool ranged = libevdev_get_abs_maximum(device, ABS_MT_POSITION_X) >
                            libevdev_get_abs_minimum(device, ABS_MT_POSITION_X) &&
                        libevdev_get_abs_maximum(device, ABS_MT_POSITION_Y) >
                            libevdev_get_abs_minimum(device, ABS_MT_POSITION_Y);
    return slots && indirect && ranged && libevdev_get_num_slots(device) > 0;
}

// A stable identifier of the physical device for this run and the next, without its name.
std::string identifierOf(const libevdev* device) {
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    const auto mix = [&hash](std::string_view text) {
        for (const char c : text) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
        hash = (hash ^ 0xffu) * 1099511628211ull; // a separator no text holds
    };
    const auto text = [](const char* value) { return std::string_view(value ? value : ""); };
    mix(text(libevdev_get_name(device)));
    mix(text(libevdev_get_phys(device)));
    mix(text(libevdev_get_uniq(device)));
    mix(base::numberFormat::decimal(libevdev_get_id_bustype(device)));
    mix(base::numberFormat::decimal(libevdev_get_id_vendor(device)));
    mix(base::numberFormat::decimal(libevdev_get_id_product(device)));
    return base::numberFormat::decimal(hash);
}

} // namespace

std::unique_ptr<LibevdevDevice> LibevdevDevice::open(const std::filesystem::path& path,
                                                     const base::UptimeClock& clock) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return nullptr;
    }
    libevdev* device = nullptr;
    if (libevdev_new_from_fd(descriptor, &device) != 0) {
        ::close(descriptor);
        return nullptr;
    }
    if (!isMultitouchTouchpad(device)) {
        libevdev_free(device);
        ::close(descriptor);
        return nullptr;
    }
    return std::unique_ptr<LibevdevDevice>(new LibevdevDevice(descriptor, device, clock));
}

LibevdevDevice::LibevdevDevice(int descriptor, libevdev* device, const base::UptimeClock& clock)
    : descriptor_(descriptor), device_(device), clock_(clock) {
    kernelStampsUptime_ = libevdev_set_clock_id(device_, CLOCK_MONOTONIC) == 0;
    deviceID_ = identifierOf(device_);
}

LibevdevDevice::~LibevdevDevice() {
    libevdev_free(device_);
    ::close(descriptor_);
}

EvdevDevice::Status LibevdevDevice::next(bool syncMode, EvdevEvent& event) {
    input_event raw{};
    const int result = libevdev_next_event(
        device_, syncMode ? LIBEVDEV_READ_FLAG_SYNC : LIBEVDEV_READ_FLAG_NORMAL, &raw);
    if (result == -EAGAIN || result == -EINTR) {
        return Status::nothingMore;
    }
    if (result < 0) {
        return Status::gone; // ENODEV once unplugged; any other error ends reading too
    }
    event.type = raw.type;
    event.code = raw.code;
    event.value = raw.value;
    event.time = kernelStampsUptime_ ? static_cast<double>(raw.input_event_sec) +
                                           static_cast<double>(raw.input_event_usec) * 1e-6
                                     : clock_.now();
    if (result == LIBEVDEV_READ_STATUS_SYNC && !syncMode) {
        return Status::dropped;
    }
    return Status::event;
}

TouchpadDescription LibevdevDevice::describe() const {
    TouchpadDescription description;
    description.deviceID = deviceID_;
    description.x = {libevdev_get_abs_minimum(device_, ABS_MT_POSITION_X),
                     libevdev_get_abs_maximum(device_, ABS_MT_POSITION_X)};
    description.y = {libevdev_get_abs_minimum(device_, ABS_MT_POSITION_Y),
                     libevdev_get_abs_maximum(device_, ABS_MT_POSITION_Y)};
    const bool hasToolType = libevdev_has_event_code(device_, EV_ABS, ABS_MT_TOOL_TYPE);
    for (int slot = 0; slot < libevdev_get_num_slots(device_); ++slot) {
        TouchpadSlot state;
        state.trackingID = libevdev_get_slot_value(device_, slot, ABS_MT_TRACKING_ID);
        state.x = libevdev_get_slot_value(device_, slot, ABS_MT_POSITION_X);
        state.y = libevdev_get_slot_value(device_, slot, ABS_MT_POSITION_Y);
        state.palm =
            hasToolType && libevdev_get_slot_value(device_, slot, ABS_MT_TOOL_TYPE) == MT_TOOL_PALM;
        description.slots.push_back(state);
    }
    description.currentSlot = libevdev_get_current_slot(device_);
    const unsigned int toolKeys[] = {BTN_TOOL_QUINTTAP, BTN_TOOL_QUADTAP, BTN_TOOL_TRIPLETAP,
                                     BTN_TOOL_DOUBLETAP, BTN_TOOL_FINGER};
    for (int i = 0; i < 5; ++i) {
        if (libevdev_get_event_value(device_, EV_KEY, toolKeys[i]) != 0) {
            description.fingerCount = 5 - i;
            break;
        }
    }
    return description;
}

} // namespace velmora::live
