#pragma once

#include <string>

namespace velmora::presentation {

// Measures the frame intervals of a named animation for one second and writes their summary
// to the tracking evidence. Evidence is not recorded in this build, so a sample does nothing.
// Main thread.
class FrameSampler {
public:
    FrameSampler() = default;
    FrameSampler(const FrameSampler&) = delete;
    FrameSampler& operator=(const FrameSampler&) = delete;

    // Starts sampling under `label` ("gridRelayout", "folderOpen", …) unless a sample runs.
    void sample(const std::string& label);
    // Whether a sample runs.
    bool isSampling() const { return false; }
};

} // namespace velmora::presentation
