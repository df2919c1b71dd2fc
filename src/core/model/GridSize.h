#pragma once

#include <cstdint>

namespace velmora::core {

// The dimensions of a grid of icons.
struct GridSize {
    std::int64_t columns = 0;
    std::int64_t rows = 0;

    friend bool operator==(const GridSize&, const GridSize&) = default;
};

} // namespace velmora::core
