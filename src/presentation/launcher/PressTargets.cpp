/*
 * Finds the cell or delete badge under a point by a linear search, so where areas overlap the
 * earlier cell wins.
 */
#include "presentation/launcher/PressTargets.h"

namespace velmora::presentation {
namespace {

constexpr double kBadgeSlop = 4;

} // namespace

const HitCell* cellAt(const std::vector<HitCell>& cells, base::Point point) {
    for (const HitCell& cell : cells) {
        if (cell.cell.contains(point) && cell.hit.contains(point)) {
            return &cell;
        }
    }
    return nullptr;
}

const HitCell* badgeCellAt(const std::vector<HitCell>& cells, base::Point point) {
    for (const HitCell& cell : cells) {
        // A negative inset enlarges the rectangle: a badge spanning x from 10 to 26 answers from 6
        // to 30.
        if (cell.badge && cell.badge->insetBy(-kBadgeSlop, -kBadgeSlop).contains(point)) {
            return &cell;
        }
    }
    return nullptr;
}

} // namespace velmora::presentation
