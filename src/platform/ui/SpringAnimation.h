#pragma once

#include "platform/ui/BasicAnimation.h"

#include <memory>
#include <string>

namespace velmora::ui {

// A basic animation paced by a damped spring instead of a timing curve: the value leaves the
// first end point with `initialVelocity` (in lengths of the whole change per second) and settles
// on the second, overshooting when the spring is under-damped. Set the duration to the
// settling duration to let the spring come to rest.
class SpringAnimation : public BasicAnimation {
public:
    // A spring of mass 1, stiffness 100 and damping 10 on the property at `keyPath`.
    explicit SpringAnimation(std::string keyPath);
    // The spring that feels like it takes `duration` seconds, with `bounce` from -1 to 1 (0: no
    // overshoot, critically damped; above 0 bouncier; below 0 over-damped). Its duration is set
    // to its settling duration.
    static SpringAnimation perceptual(std::string keyPath, double duration, double bounce);

    std::unique_ptr<Animation> clone() const override;

    double mass() const { return mass_; }
    void setMass(double mass) { mass_ = mass; }
    double stiffness() const { return stiffness_; }
    void setStiffness(double stiffness) { stiffness_ = stiffness; }
    double damping() const { return damping_; }
    void setDamping(double damping) { damping_ = damping; }
    double initialVelocity() const { return initialVelocity_; }
    void setInitialVelocity(double velocity) { initialVelocity_ = velocity; }

    // The time after which the value stays within a thousandth of the change of its end point.
    double settlingDuration() const;
    // The fraction of the change reached `seconds` after the start.
    double springFraction(double seconds) const;

protected:
    double progress(double iterationTime) const override;

private:
    // The distance still to go (1 at the start) and an upper bound of its size from `t` on.
    double remaining(double t) const;
    double remainingBound(double t) const;

    double mass_ = 1;
    double stiffness_ = 100;
    double damping_ = 10;
    double initialVelocity_ = 0;
};

} // namespace velmora::ui
