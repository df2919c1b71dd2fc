#pragma once

#include <cstdint>
#include <optional>

namespace velmora::presentation {

// Where the page slides of the main surface and of the open folder stand. Tokens count the
// slides started and finished early, so that a completion of an older slide does nothing.
struct SlideState {
    // Main pages.
    bool showsNeighbourPages = false; // a swipe or slide shows the pages beside the current one
    std::optional<std::int64_t> slideTarget = std::nullopt; // the page a running slide ends on
    std::uint64_t slideToken = 0;
    std::int64_t neighbourWarmBudget = 0; // new off-screen views the next render may build
    bool neighbourWarmupScheduled = false;
    // Folder pages.
    std::optional<std::int64_t> folderSlideTarget = std::nullopt;
    std::uint64_t folderSlideToken = 0;
    bool folderMotion = false; // a folder swipe or slide moves the folder's grid

    friend bool operator==(const SlideState&, const SlideState&) = default;
};

} // namespace velmora::presentation
