/*
 * Pure arithmetic from progress and screen measures to opacity, zoom and band height, with no
 * state kept between calls.
 */
#include "presentation/window/PresentationMetrics.h"

#include <algorithm>
#include <cmath>

namespace velmora::presentation {
namespace {

// 1.05 as a single-precision value holds it, and that value less 1.
constexpr double kHiddenScale = 1.0499999523162842;
constexpr double kScaleTravel = 0.04999995231628418;
constexpr double kLowestScaledProgress = -1;
constexpr double kHighestScaledProgress = 3;

} // namespace

double PresentationMetrics::clampedOpacity(double progress) {
    // std::clamp passes NaN through, so the finite check has to come first.
    if (!std::isfinite(progress)) {
        return 1;
    }
    return std::clamp(progress, 0.0, 1.0);
}

double PresentationMetrics::contentScale(double progress, bool reduceMotion) {
    if (reduceMotion || !std::isfinite(progress)) {
        return 1;
    }
    // Progress 0.5 gives about 1.025; an overshoot to 5 is cut to 3 and gives about 0.9, still
    // positive.
    const double bounded = std::clamp(progress, kLowestScaledProgress, kHighestScaledProgress);
    return kHiddenScale - kScaleTravel * bounded;
}

double PresentationMetrics::mirrorScale(double progress, bool reduceMotion) {
    return std::max(contentScale(progress, reduceMotion), 1.0);
}

double PresentationMetrics::bandHeight(double statusBarThickness, double safeAreaTopInset,
                                       double screenTop, double visibleTop, double screenHeight) {
    // With thickness 24, inset 0, screen top 1080 and visible top 1050, the strip of 30 wins.
    const double tallest =
        std::max({0.0, statusBarThickness, safeAreaTopInset, screenTop - visibleTop});
    return std::min(tallest, screenHeight);
}

} // namespace velmora::presentation
