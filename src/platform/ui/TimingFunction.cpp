#include "platform/ui/TimingFunction.h"

#include <algorithm>
#include <cmath>

namespace velmora::ui {
namespace {

// One coordinate of the cubic with end points 0 and 1 and control values a and b.
double bezier(double t, double a, double b) {
    const double u = 1 - t;
    return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
}

double bezierSlope(double t, double a, double b) {
    const double u = 1 - t;
    return 3 * u * u * a + 6 * u * t * (b - a) + 3 * t * t * (1 - b);
}

} // namespace

TimingFunction::TimingFunction(double x1, double y1, double x2, double y2)
    : x1_(std::clamp(x1, 0.0, 1.0)), y1_(y1), x2_(std::clamp(x2, 0.0, 1.0)), y2_(y2) {}

double TimingFunction::evaluate(double x) const {
    x = std::clamp(x, 0.0, 1.0);
    if (x1_ == y1_ && x2_ == y2_) {
        return x; // a straight line
    }
    // Solve bezier_x(t) = x: Newton's steps, then bisection when the slope is too flat.
    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double error = bezier(t, x1_, x2_) - x;
        if (std::abs(error) < 1e-9) {
            return bezier(t, y1_, y2_);
        }
        const double slope = bezierSlope(t, x1_, x2_);
        if (std::abs(slope) < 1e-6) {
            break;
        }
        t = std::clamp(t - error / slope, 0.0, 1.0);
    }
    double low = 0;
    double high = 1;
    t = x;
    for (int i = 0; i < 60; ++i) {
        const double value = bezier(t, x1_, x2_);
        if (std::abs(value - x) < 1e-9) {
            break;
        }
        (value < x ? low : high) = t;
        t = (low + high) / 2;
    }
    return bezier(t, y1_, y2_);
}

} // namespace velmora::ui
