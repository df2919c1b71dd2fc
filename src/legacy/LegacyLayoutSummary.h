#pragma once

#include <cstddef>

namespace velmora::legacy {

// What the restore prompt tells about an earlier layout.
struct LegacyLayoutSummary {
    std::size_t pageCount = 0;
    std::size_t folderCount = 0;
    std::size_t appEntryCount = 0; // bundle identifiers, folder members included
    std::size_t matchedCount = 0;  // of those, the installed ones

    friend bool operator==(const LegacyLayoutSummary&, const LegacyLayoutSummary&) = default;
};

} // namespace velmora::legacy
