#pragma once

#include "base/Json.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::presentation {

// The tracking evidence: a diagnostic file of JSON lines, one object per line with sorted keys,
// written only while the runtime turns evidence on. Each line goes out in one write; a line
// that cannot be serialised, or a write that fails, is dropped. Main thread.
class TrackingEvidenceLog {
public:
    // Appends `bytes` (one whole line, newline included) to the file in one write, ignoring
    // failures.
    using Write = std::function<void(std::string_view bytes)>;

    explicit TrackingEvidenceLog(Write write);

    TrackingEvidenceLog(const TrackingEvidenceLog&) = delete;
    TrackingEvidenceLog& operator=(const TrackingEvidenceLog&) = delete;

    // Writes `object` as one line; nothing when it cannot be serialised (text that is not UTF-8).
    void writeLine(const base::Json& object);
    // Writes the summary of frame `intervals` (seconds) of the animation `label`, at uptime `t`:
    // the count, the largest, the median and the 95th percentile in milliseconds.
    void frames(const std::string& label, double t, std::vector<double> intervals);

    // The percentile `p` (0…1) of ascending `sorted` intervals, in milliseconds; 0 for none.
    static double percentileMs(const std::vector<double>& sorted, double p);

private:
    Write write_;
};

} // namespace velmora::presentation
