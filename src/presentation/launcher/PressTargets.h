#pragma once

#include "base/Geometry.h"
#include "presentation/launcher/HitCell.h"

#include <vector>

namespace velmora::presentation {

// The first cell, in order, whose cell and hit rectangles both hold `point`; null for none.
const HitCell* cellAt(const std::vector<HitCell>& cells, base::Point point);
// The first cell, in order, with a delete badge whose rectangle grown by 4 points on every side
// holds `point`; null for none.
const HitCell* badgeCellAt(const std::vector<HitCell>& cells, base::Point point);

} // namespace velmora::presentation
