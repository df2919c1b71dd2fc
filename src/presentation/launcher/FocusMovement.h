#pragma once

#include <cstdint>
#include <optional>

namespace velmora::presentation {

// A step of the keyboard focus through a grid of items.
enum class FocusDirection { up, down, left, right };

// The focus after one step in `direction` from `focus` through `count` items laid out in
// `columns` columns: none when there are no items; the first item when there is no focus (or it
// lies beyond the items); otherwise the neighbour, staying put at the grid's edges. The one rule
// of the arrow keys, on the grid and in the search field alike.
std::optional<std::int64_t> movedFocus(FocusDirection direction, std::optional<std::int64_t> focus,
                                       std::int64_t count, std::int64_t columns);

} // namespace velmora::presentation
