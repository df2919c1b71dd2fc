#pragma once

#include <span>
#include <string_view>

namespace velmora::core {

// The application categories that count as games: the platform's twenty published category
// identifiers, compared exactly (case-sensitive).
struct GameCategory {
    GameCategory() = delete;

    // Every game category identifier, in alphabetical order.
    static std::span<const std::string_view> all();
    // Whether `category` is one of them.
    static bool isGame(std::string_view category);
};

} // namespace velmora::core
