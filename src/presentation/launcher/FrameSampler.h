#pragma once

#include "platform/ui/DisplayLink.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::presentation {

class TrackingEvidenceLog;

// Measures the frame intervals of a named animation for one second and writes their summary
// to the tracking evidence. One sample at a time: a request while one runs is ignored, so
// nested animations report the first label. A sample that spans a pause of the frames (the
// launcher was hidden and its display link stood still) is dropped rather than reported, so
// the sampler never stays stuck and never reports the pause as a frame. Main thread.
class FrameSampler {
public:
    // A sample longer than this has been paused: it is dropped.
    static constexpr double staleAfter = 1.5;

    FrameSampler();
    ~FrameSampler();
    FrameSampler(const FrameSampler&) = delete;
    FrameSampler& operator=(const FrameSampler&) = delete;

    // The log written to; null turns sampling off. Not owned; it outlives its use here.
    void setLog(TrackingEvidenceLog* log) { log_ = log; }

    // Starts sampling under `label` ("gridRelayout", "folderOpen", …) when there is a log, the
    // launcher's view is in a window, frames can come (an animator runs on this thread) and no
    // sample runs.
    void sample(const std::string& label, bool inWindow);
    // Whether a sample runs, and under which label.
    bool isSampling() const { return sample_.has_value(); }
    std::optional<std::string> label() const;

private:
    struct Sample {
        std::string label;
        std::unique_ptr<ui::DisplayLink> link;
        double startedAt = 0; // media time
        std::vector<double> stamps = {};
    };

    void tick(double timestamp);
    void drop();

    TrackingEvidenceLog* log_ = nullptr; // not owned
    std::optional<Sample> sample_ = std::nullopt;
};

} // namespace velmora::presentation
