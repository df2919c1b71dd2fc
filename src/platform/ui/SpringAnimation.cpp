/*
 * Paces an animation by the closed-form solution of a damped spring instead of simulating it step
 * by step. The spring's constants are converted to a frequency and damping ratio on each
 * evaluation, so a changed constant takes effect at once, but the stored duration does not follow
 * it. remaining() gives the distance to go, progress() is one minus that, and settlingDuration()
 * samples the same curve, with remainingBound() telling it when to stop.
 */
#include "platform/ui/SpringAnimation.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace velmora::ui {
namespace {

constexpr double kSettledFraction = 0.001;
// The settling search works in whole milliseconds and answers at most 60 seconds, even for an
// undamped spring that never rests.
constexpr double kSettlingStep = 1.0 / 1000;
constexpr double kLongestSettling = 60;

struct Spring {
    double omega = 0; // undamped angular frequency
    double zeta = 0;  // damping ratio
};

Spring springOf(double mass, double stiffness, double damping) {
    // Falling back to 1 keeps the roots and divisions finite. The defaults 1, 100 and 10 give
    // omega 10 and zeta 0.5, a spring that overshoots.
    const double m = mass > 0 ? mass : 1;
    const double k = stiffness > 0 ? stiffness : 1;
    return Spring{std::sqrt(k / m), damping / (2 * std::sqrt(k * m))};
}

} // namespace

SpringAnimation::SpringAnimation(std::string keyPath) : BasicAnimation(std::move(keyPath)) {}

SpringAnimation SpringAnimation::perceptual(std::string keyPath, double duration, double bounce) {
    SpringAnimation spring(std::move(keyPath));
    const double d = duration > 0 ? duration : 0.5;
    const double omega = 2 * std::numbers::pi / d;
    spring.setMass(1);
    spring.setStiffness(omega * omega);
    // With mass 1, critical damping is 2 * omega, or 4 * pi / d. The damping ratio is therefore 1
    // - bounce from 0 up, and 1 / (1 + bounce) below 0: bounce 0.25 gives 0.75, and -0.5 gives 2.
    spring.setDamping(bounce >= 0 ? (1 - bounce) * 4 * std::numbers::pi / d
                                  : 4 * std::numbers::pi / (d * (1 + bounce)));
    // Comes last because it reads the constants set above. The result can exceed the requested
    // duration: 0.5 with bounce 0 settles after about 0.735 seconds. An initial velocity set later
    // is not accounted for.
    spring.setDuration(spring.settlingDuration());
    return spring;
}

std::unique_ptr<Animation> SpringAnimation::clone() const {
    return std::unique_ptr<Animation>(new SpringAnimation(*this));
}

double SpringAnimation::remaining(double t) const {
    const Spring s = springOf(mass_, stiffness_, damping_);
    const double v0 = initialVelocity_;
    // Close to critical damping the other two formulas would divide by a difference near zero (wd,
    // or r1 - r2), so this band has its own form.
    if (std::abs(s.zeta - 1) < 1e-9) {
        return std::exp(-s.omega * t) * (1 + (s.omega - v0) * t);
    }
    if (s.zeta < 1) {
        const double wd = s.omega * std::sqrt(1 - s.zeta * s.zeta);
        // The result turns negative when the value has passed its end point, which is the
        // overshoot.
        return std::exp(-s.zeta * s.omega * t) *
               (std::cos(wd * t) + (s.zeta * s.omega - v0) / wd * std::sin(wd * t));
    }
    const double root = std::sqrt(s.zeta * s.zeta - 1);
    const double r1 = -s.omega * (s.zeta - root);
    const double r2 = -s.omega * (s.zeta + root);
    // Weights the two decaying terms so that their sum is 1 at time 0 and its slope there is -v0.
    const double a = (-v0 - r2) / (r1 - r2);
    return a * std::exp(r1 * t) + (1 - a) * std::exp(r2 * t);
}

double SpringAnimation::remainingBound(double t) const {
    const Spring s = springOf(mass_, stiffness_, damping_);
    const double v0 = initialVelocity_;
    if (std::abs(s.zeta - 1) < 1e-9) {
        return std::exp(-s.omega * t) * (1 + std::abs(s.omega - v0) * t);
    }
    if (s.zeta < 1) {
        const double wd = s.omega * std::sqrt(1 - s.zeta * s.zeta);
        const double b = (s.zeta * s.omega - v0) / wd;
        // The swing cos + b * sin never exceeds sqrt(1 + b * b), so this is the decaying envelope
        // around the oscillation.
        return std::exp(-s.zeta * s.omega * t) * std::sqrt(1 + b * b);
    }
    const double root = std::sqrt(s.zeta * s.zeta - 1);
    const double r1 = -s.omega * (s.zeta - root);
    const double r2 = -s.omega * (s.zeta + root);
    const double a = (-v0 - r2) / (r1 - r2);
    return std::abs(a) * std::exp(r1 * t) + std::abs(1 - a) * std::exp(r2 * t);
}

double SpringAnimation::springFraction(double seconds) const {
    return 1 - remaining(seconds);
}

double SpringAnimation::settlingDuration() const {
    // Walk forward until the envelope guarantees rest, remembering the last unsettled instant.
    double lastUnsettled = 0;
    const auto steps = static_cast<int>(kLongestSettling / kSettlingStep);
    for (int i = 0; i < steps; ++i) {
        const double t = i * kSettlingStep;
        if (std::abs(remaining(t)) >= kSettledFraction) {
            lastUnsettled = t;
        }
        // Only the bound may end the search: an under-damped spring crosses its end point at
        // speed, so a small remaining() at one instant does not mean rest.
        if (remainingBound(t) < kSettledFraction) {
            break;
        }
    }
    return lastUnsettled + kSettlingStep;
}

double SpringAnimation::progress(double iterationTime) const {
    // The duration plays no part here: time is taken in seconds, so a shorter duration does not
    // make the spring faster.
    return springFraction(iterationTime);
}

} // namespace velmora::ui
