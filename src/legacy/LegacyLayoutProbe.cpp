/*
 * Holds either a layout with its summary or a reason in one variant, and renders whichever is
 * there as a log line.
 */
#include "legacy/LegacyLayoutProbe.h"

#include "base/NumberFormat.h"

#include <utility>

namespace velmora::legacy {

LegacyLayoutProbe LegacyLayoutProbe::available(LegacyLayoutSummary summary, LegacyLayout layout) {
    // The summary is stored as given, not checked against the layout, so the caller must count
    // from the same layout.
    return LegacyLayoutProbe(Available{summary, std::move(layout)});
}

LegacyLayoutProbe LegacyLayoutProbe::unavailable(LegacyUnavailableReason reason) {
    return LegacyLayoutProbe(reason);
}

LegacyLayoutProbe::LegacyLayoutProbe(Payload payload) : payload_(std::move(payload)) {}

std::string LegacyLayoutProbe::diagnosticDescription() const {
    // Returning early here keeps summary() from throwing on a probe that holds a reason.
    if (!isAvailable()) {
        return "unavailable(" + std::string(toString(reason())) + ")";
    }
    const LegacyLayoutSummary& counts = summary();
    return "available pages=" + base::numberFormat::decimal(counts.pageCount) +
           " folders=" + base::numberFormat::decimal(counts.folderCount) +
           " entries=" + base::numberFormat::decimal(counts.appEntryCount) +
           " matched=" + base::numberFormat::decimal(counts.matchedCount);
}

} // namespace velmora::legacy
