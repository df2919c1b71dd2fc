#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora::update {

// One release offered by the feed.
struct UpdateItem {
    std::string version = {};                            // the display version ("2.1.0")
    std::string url = {};                                // where its archive is
    std::uint64_t length = 0;                            // the archive's exact size in bytes
    std::optional<std::string> signature = std::nullopt; // Ed25519 over the archive, base64
    std::optional<std::string> minimumSystemVersion = std::nullopt; // oldest system it runs on
    std::optional<std::string> maximumSystemVersion = std::nullopt; // newest system it runs on
    std::vector<std::string> architectures = {}; // machines it runs on ("x86_64"); empty: any

    friend bool operator==(const UpdateItem&, const UpdateItem&) = default;
};

} // namespace velmora::update
