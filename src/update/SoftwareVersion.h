#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace velmora::update {

// A release number of dot-separated decimal components ("2.10.1"); missing trailing components
// count as zero, so "2.1" and "2.1.0" are the same version. A value, ordered.
class SoftwareVersion {
public:
    // The version `text` spells; none for anything but digits separated by single dots.
    static std::optional<SoftwareVersion> parse(std::string_view text);

    friend std::strong_ordering operator<=>(const SoftwareVersion& a, const SoftwareVersion& b);
    friend bool operator==(const SoftwareVersion& a, const SoftwareVersion& b) {
        return (a <=> b) == 0;
    }

private:
    std::vector<std::uint64_t> components_ = {};
};

} // namespace velmora::update
