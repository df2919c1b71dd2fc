/*
 * Computes the next focus index from the item count and column count alone, in row-major order.
 */
#include "presentation/launcher/FocusMovement.h"

#include <algorithm>

namespace velmora::presentation {

std::optional<std::int64_t> movedFocus(FocusDirection direction, std::optional<std::int64_t> focus,
                                       std::int64_t count, std::int64_t columns) {
    if (count <= 0) {
        return std::nullopt;
    }
    if (!focus || *focus < 0 || *focus >= count) {
        return 0;
    }
    const std::int64_t f = *focus;
    switch (direction) {
    case FocusDirection::left:
        return std::max<std::int64_t>(f - 1, 0);
    case FocusDirection::right:
        return std::min<std::int64_t>(f + 1, count - 1);
    // Up and down stay put when the target is missing. With 10 items in 4 columns, down from 5
    // gives 9, but from 6 it stays at 6.
    case FocusDirection::up:
        return f - columns >= 0 ? f - columns : f;
    case FocusDirection::down:
        return f + columns < count ? f + columns : f;
    }
    return f;
}

} // namespace velmora::presentation
