#pragma once

#include "platform/ui/TimingFunction.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace velmora::ui {

struct LayerState;

// An animation of layer properties over time, added to a layer under a key. Animations are
// values: a layer keeps its own copy of what it is given. Times are in seconds of the media
// clock (see Animator).
class Animation {
public:
    // What the animation shows outside its active time: nothing (the model value), its first
    // value before it begins, its last value after it ends, or both.
    enum class FillMode { removed, forwards, backwards, both };
    // Called once when the animation ends: `finished` is true when it ran to its end, false when
    // it was removed, replaced or its layer went away first. Runs on the main thread, from the
    // animator's step.
    using Completion = std::function<void(bool finished)>;

    virtual ~Animation() = default;

    // A copy of this animation, of its own kind.
    virtual std::unique_ptr<Animation> clone() const = 0;
    // Writes the animation's effect `elapsed` seconds after its begin into `state`, which holds
    // the model and the effects of the animations added before it.
    virtual void apply(double elapsed, LayerState& state) const = 0;

    // When the animation begins: 0 means when it is added; another value is a time of the media
    // clock, or, inside a group, seconds after the group begins.
    double beginTime() const { return beginTime_; }
    void setBeginTime(double time) { beginTime_ = time; }
    // The length of one iteration; 0 means the default of 0.25 s.
    double duration() const { return duration_; }
    void setDuration(double duration) { duration_ = duration; }
    // The length of one iteration, the default applied.
    double effectiveDuration() const;
    // How many iterations run; 0 and 1 both mean one, infinity means forever.
    double repeatCount() const { return repeatCount_; }
    void setRepeatCount(double count) { repeatCount_ = count; }
    // Shifts the animation's own time: it starts `offset` seconds into its iteration.
    double timeOffset() const { return timeOffset_; }
    void setTimeOffset(double offset) { timeOffset_ = offset; }
    FillMode fillMode() const { return fillMode_; }
    void setFillMode(FillMode mode) { fillMode_ = mode; }
    // Whether the layer drops the animation when it ends (a filled-forward animation that is
    // kept goes on showing its last value).
    bool isRemovedOnCompletion() const { return removedOnCompletion_; }
    void setRemovedOnCompletion(bool removed) { removedOnCompletion_ = removed; }
    // The pacing of each iteration; nothing is linear.
    const std::optional<TimingFunction>& timingFunction() const { return timingFunction_; }
    void setTimingFunction(std::optional<TimingFunction> function) { timingFunction_ = function; }
    const Completion& completion() const { return completion_; }
    void setCompletion(Completion completion) { completion_ = std::move(completion); }

    // The time from begin to end of all iterations (infinite for an endless repeat).
    double activeDuration() const;
    // The time within the iteration shown `elapsed` seconds after the begin, from 0 to the
    // duration, or nothing when the animation has no effect then (per the fill mode).
    std::optional<double> iterationTime(double elapsed) const;
    // The paced fraction of the iteration at `iterationTime`.
    double pacedFraction(double iterationTime) const;

protected:
    Animation() = default;
    Animation(const Animation&) = default;
    Animation& operator=(const Animation&) = default;

private:
    double beginTime_ = 0;
    double duration_ = 0;
    double repeatCount_ = 0;
    double timeOffset_ = 0;
    FillMode fillMode_ = FillMode::removed;
    bool removedOnCompletion_ = true;
    std::optional<TimingFunction> timingFunction_;
    Completion completion_;
};

} // namespace velmora::ui
