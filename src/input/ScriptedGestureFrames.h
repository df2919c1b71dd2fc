#pragma once

#include "input/GestureEventTapping.h"
#include "input/RawGestureEvent.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <variant>
#include <vector>

namespace velmora::input {

// A test seam standing in for the trackpad: the taps it makes replay a script of recorded
// frames (and interruptions) into whatever started them, when the test says so. Give the
// gesture adapter `makeTap()` as its environment's tap maker. Main thread only.
class ScriptedGestureFrames : public std::enable_shared_from_this<ScriptedGestureFrames> {
public:
    // The system interrupted the tap (and restored it).
    struct Interruption {};
    using Step = std::variant<RawGestureEvent, Interruption>;

    // A script holding `steps`, made shared so that its taps can refer back to it.
    static std::shared_ptr<ScriptedGestureFrames> make(std::vector<Step> steps = {});

    ScriptedGestureFrames(const ScriptedGestureFrames&) = delete;
    ScriptedGestureFrames& operator=(const ScriptedGestureFrames&) = delete;

    // A new tap over this script. It fails to start while `failsToStart` is set.
    std::unique_ptr<GestureEventTapping> makeTap();

    // Appends a step to the script.
    void append(Step step);
    // Delivers the next step to the started tap; answers whether one was delivered. Nothing
    // is delivered (and the step stays) while no tap is started.
    bool replayNext();
    // Delivers steps while a tap is started and steps are left; answers how many.
    std::size_t replayAll();

    // Whether a tap is started now.
    bool isTapStarted() const { return handlers_ != nullptr; }
    // The steps not yet delivered.
    std::size_t remainingCount() const { return steps_.size(); }
    int startCount() const { return startCount_; }
    int stopCount() const { return stopCount_; }

    // Makes the next starts fail (as a tap that cannot be created does).
    bool failsToStart = false;

private:
    class Tap;
    struct Handlers {
        GestureEventTapping::FrameHandler onEvent;
        GestureEventTapping::InterruptionHandler onInterruption;
    };

    explicit ScriptedGestureFrames(std::vector<Step> steps);

    std::deque<Step> steps_ = {};
    std::shared_ptr<const Handlers> handlers_ = nullptr; // of the started tap
    const Tap* startedTap_ = nullptr;                    // identity only
    int startCount_ = 0;
    int stopCount_ = 0;
};

} // namespace velmora::input
