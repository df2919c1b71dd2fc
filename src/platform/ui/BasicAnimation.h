#pragma once

#include "platform/ui/AnimationValue.h"
#include "platform/ui/PropertyAnimation.h"

#include <memory>
#include <optional>
#include <string>

namespace velmora::ui {

// An animation of one property between two values. The end points are `from` and `to`; with
// `by`, the one not given is the other plus or minus `by`; an end point neither gives is the
// property's underlying value (the model with the earlier animations applied).
class BasicAnimation : public PropertyAnimation {
public:
    // An animation of the property at `keyPath`.
    explicit BasicAnimation(std::string keyPath);

    std::unique_ptr<Animation> clone() const override;
    void apply(double elapsed, LayerState& state) const override;

    const std::optional<AnimationValue>& fromValue() const { return from_; }
    void setFromValue(std::optional<AnimationValue> value) { from_ = std::move(value); }
    const std::optional<AnimationValue>& toValue() const { return to_; }
    void setToValue(std::optional<AnimationValue> value) { to_ = std::move(value); }
    const std::optional<AnimationValue>& byValue() const { return by_; }
    void setByValue(std::optional<AnimationValue> value) { by_ = std::move(value); }

protected:
    // The fraction of the way from the first to the second end point at `iterationTime`.
    virtual double progress(double iterationTime) const;

private:
    std::optional<AnimationValue> from_;
    std::optional<AnimationValue> to_;
    std::optional<AnimationValue> by_;
};

} // namespace velmora::ui
