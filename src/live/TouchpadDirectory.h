#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace velmora::live {

// Finds the multitouch touchpads among the input devices from what sysfs says of them, which
// any user may read, without opening a device.
class TouchpadDirectory {
public:
    // Devices described under `sysClassInput`, whose nodes live in `deviceFolder`.
    explicit TouchpadDirectory(std::filesystem::path sysClassInput = "/sys/class/input",
                               std::filesystem::path deviceFolder = "/dev/input");

    // The nodes ("/dev/input/event5") of the touchpads present, in name order.
    std::vector<std::filesystem::path> touchpadNodes() const;
    // The nodes of every event device present, in name order.
    std::vector<std::filesystem::path> eventNodes() const;
    // Where the device nodes appear and go.
    const std::filesystem::path& deviceFolder() const { return deviceFolder_; }
    // Where the devices are described.
    const std::filesystem::path& sysClassInput() const { return sysClassInput_; }

    // Whether the capability masks of a device, as sysfs writes them ("abs" and "properties":
    // hexadecimal words, the lowest last), describe a multitouch touchpad: slots and positions,
    // a pointer or button pad that is not a touchscreen.
    static bool describesTouchpad(std::string_view absoluteAxes, std::string_view properties);

private:
    std::filesystem::path sysClassInput_ = "/sys/class/input";
    std::filesystem::path deviceFolder_ = "/dev/input";
};

} // namespace velmora::live
