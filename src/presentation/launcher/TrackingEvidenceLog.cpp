/*
 * Turns JSON objects into single lines for the write function it was given, and condenses a list
 * of frame intervals into one such object.
 */
#include "presentation/launcher/TrackingEvidenceLog.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmora::presentation {

TrackingEvidenceLog::TrackingEvidenceLog(Write write) : write_(std::move(write)) {}

void TrackingEvidenceLog::writeLine(const base::Json& object) {
    std::string line;
    try {
        line = object.dump();
    } catch (const base::Json::exception&) {
        return;
    }
    line.push_back('\n');
    if (write_) {
        write_(line);
    }
}

double TrackingEvidenceLog::percentileMs(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) {
        return 0;
    }
    // Picks the nearest element without interpolating: for four intervals `last` is 3, so 0.95
    // gives 2.85 and index 3, and 0.5 gives 1.5 and index 2, the upper of the middle two.
    const std::size_t last = sorted.size() - 1;
    // Halves round away from zero: the index of 2.5 is 3.
    const auto index = static_cast<std::size_t>(std::round(p * static_cast<double>(last)));
    return sorted[std::min(last, index)] * 1000;
}

void TrackingEvidenceLog::frames(const std::string& label, double t,
                                 std::vector<double> intervals) {
    // percentileMs needs ascending order, and back() is then the largest. The vector is a copy, so
    // the caller's order is kept.
    std::sort(intervals.begin(), intervals.end());
    base::Json line = base::Json::object();
    line["count"] = intervals.size();
    line["kind"] = "frames";
    line["label"] = label;
    line["maxMs"] = intervals.empty() ? 0.0 : intervals.back() * 1000;
    line["medianMs"] = percentileMs(intervals, 0.5);
    line["p95Ms"] = percentileMs(intervals, 0.95);
    line["t"] = t;
    writeLine(line);
}

} // namespace velmora::presentation
