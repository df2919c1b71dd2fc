#pragma once

#include "core/model/GridSize.h"
#include "core/model/SortMode.h"

namespace velmora::presentation {

// The display preferences the launcher applies: the grid's size, the order of the applications
// and whether names are hidden. Compared field by field.
struct DisplayOptions {
    core::GridSize grid = {7, 5};
    core::SortMode sort = core::SortMode::custom;
    bool hideNames = false;

    friend bool operator==(const DisplayOptions&, const DisplayOptions&) = default;
};

} // namespace velmora::presentation
