#pragma once

#include "platform/ui/AnimationValue.h"
#include "platform/ui/PropertyAnimation.h"
#include "platform/ui/TimingFunction.h"

#include <memory>
#include <string>
#include <vector>

namespace velmora::ui {

// An animation of one property through a list of values, reached at key times (fractions of
// the duration, ascending from 0 to 1; evenly spaced when not given), linearly between them.
class KeyframeAnimation : public PropertyAnimation {
public:
    // An animation of the property at `keyPath`.
    explicit KeyframeAnimation(std::string keyPath);

    std::unique_ptr<Animation> clone() const override;
    void apply(double elapsed, LayerState& state) const override;

    const std::vector<AnimationValue>& values() const { return values_; }
    void setValues(std::vector<AnimationValue> values) { values_ = std::move(values); }
    // One per value; a list of another length spaces the values evenly.
    const std::vector<double>& keyTimes() const { return keyTimes_; }
    void setKeyTimes(std::vector<double> times) { keyTimes_ = std::move(times); }
    // The pacing between neighbouring values: one per gap, or one for every gap.
    const std::vector<TimingFunction>& timingFunctions() const { return timingFunctions_; }
    void setTimingFunctions(std::vector<TimingFunction> functions) {
        timingFunctions_ = std::move(functions);
    }

private:
    double keyTime(std::size_t index) const;

    std::vector<AnimationValue> values_;
    std::vector<double> keyTimes_;
    std::vector<TimingFunction> timingFunctions_;
};

} // namespace velmora::ui
