#pragma once

#include "base/Uuid.h"
#include "core/model/LayoutItem.h"

#include <vector>

namespace velmora::core {

// A main page: its items in grid reading order.
struct LayoutPage {
    base::Uuid id;
    std::vector<LayoutItem> items;

    friend bool operator==(const LayoutPage&, const LayoutPage&) = default;
};

} // namespace velmora::core
