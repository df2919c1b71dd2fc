#pragma once

#include "base/Task.h"
#include "core/model/AppDates.h"
#include "core/model/AppRecord.h"

#include <vector>

namespace velmora::catalog {

// Supplies the added and last-opened dates that the date sort orders need.
class AppDateProviding {
public:
    virtual ~AppDateProviding() = default;

    // The dates of every distinct identifier among `records`; never throws.
    virtual base::Task<core::AppDatesByID> dates(std::vector<core::AppRecord> records) = 0;
};

} // namespace velmora::catalog
