#include "update/SoftwareVersion.h"

#include <algorithm>
#include <charconv>

namespace velmora::update {

std::optional<SoftwareVersion> SoftwareVersion::parse(std::string_view text) {
    SoftwareVersion version;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string_view part = text.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        std::uint64_t number = 0;
        if (part.empty() ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), number);
        if (error != std::errc() || end != part.data() + part.size()) {
            return std::nullopt;
        }
        version.components_.push_back(number);
        if (dot == std::string_view::npos) {
            return version;
        }
        start = dot + 1;
    }
}

std::strong_ordering operator<=>(const SoftwareVersion& a, const SoftwareVersion& b) {
    const std::size_t count = std::max(a.components_.size(), b.components_.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t left = i < a.components_.size() ? a.components_[i] : 0;
        const std::uint64_t right = i < b.components_.size() ? b.components_[i] : 0;
        if (left != right) {
            return left <=> right;
        }
    }
    return std::strong_ordering::equal;
}

} // namespace velmora::update
