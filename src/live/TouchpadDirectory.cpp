/*
 * Lists the event devices named in sysfs and keeps those whose capability masks look like a
 * touchpad. eventNodes() gives the names, touchpadNodes() reads two small files for each, and
 * describesTouchpad() decodes and tests their bits. Nothing is cached, so a call sees the devices
 * as they are at that moment. A capability file that cannot be read counts as an empty mask, which
 * rules the device out.
 */
#include "live/TouchpadDirectory.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace velmora::live {
namespace {

// The bits of a sysfs capability mask: hexadecimal words of the kernel's long, lowest last.
std::vector<bool> maskBits(std::string_view text) {
    constexpr std::size_t wordBits = sizeof(unsigned long) * CHAR_BIT;
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
        if (end > start) {
            words.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    std::vector<bool> bits(words.size() * wordBits, false);
    for (std::size_t index = 0; index < words.size(); ++index) {
        // Counts from the end, as the last word holds the lowest bits. With 64-bit words, "3 0"
        // sets bits 64 and 65.
        const std::string_view word = words[words.size() - 1 - index];
        unsigned long value = 0;
        const auto result = std::from_chars(word.data(), word.data() + word.size(), value, 16);
        // One malformed word voids the whole mask, so the required bits read as absent and the
        // device is not judged on half of it.
        if (result.ec != std::errc() || result.ptr != word.data() + word.size()) {
            return {};
        }
        for (std::size_t bit = 0; bit < wordBits; ++bit) {
            bits[index * wordBits + bit] = ((value >> bit) & 1u) != 0;
        }
    }
    return bits;
}

// A mask is only as long as the words written, so a bit beyond its end counts as not set.
bool hasBit(const std::vector<bool>& bits, std::size_t bit) {
    return bit < bits.size() && bits[bit];
}

std::string readSmallFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// At least one digit must follow the prefix: "event5" passes, "event" and "mouse0" do not.
bool isEventName(const std::string& name) {
    return name.size() > 5 && name.compare(0, 5, "event") == 0 &&
           std::all_of(name.begin() + 5, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

TouchpadDirectory::TouchpadDirectory(std::filesystem::path sysClassInput,
                                     std::filesystem::path deviceFolder)
    : sysClassInput_(std::move(sysClassInput)), deviceFolder_(std::move(deviceFolder)) {}

bool TouchpadDirectory::describesTouchpad(std::string_view absoluteAxes,
                                          std::string_view properties) {
    const std::vector<bool> axes = maskBits(absoluteAxes);
    const std::vector<bool> props = maskBits(properties);
    // With 64-bit words, the abs mask 2e0800000000003 has bits 47, 53, 54 and 57 set, the four
    // axes required here.
    return hasBit(axes, ABS_MT_SLOT) && hasBit(axes, ABS_MT_POSITION_X) &&
           hasBit(axes, ABS_MT_POSITION_Y) && hasBit(axes, ABS_MT_TRACKING_ID) &&
           (hasBit(props, INPUT_PROP_POINTER) || hasBit(props, INPUT_PROP_BUTTONPAD)) &&
           !hasBit(props, INPUT_PROP_DIRECT);
}

std::vector<std::filesystem::path> TouchpadDirectory::eventNodes() const {
    std::vector<std::filesystem::path> nodes;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(sysClassInput_, error)) {
        const std::string name = entry.path().filename().string();
        if (isEventName(name)) {
            nodes.push_back(deviceFolder_ / name);
        }
    }
    // Names compare as text, so event10 comes before event2.
    std::sort(nodes.begin(), nodes.end());
    return nodes;
}

std::vector<std::filesystem::path> TouchpadDirectory::touchpadNodes() const {
    std::vector<std::filesystem::path> touchpads;
    for (const std::filesystem::path& node : eventNodes()) {
        const std::filesystem::path device = sysClassInput_ / node.filename() / "device";
        if (describesTouchpad(readSmallFile(device / "capabilities" / "abs"),
                              readSmallFile(device / "properties"))) {
            touchpads.push_back(node);
        }
    }
    return touchpads;
}

} // namespace velmora::live
