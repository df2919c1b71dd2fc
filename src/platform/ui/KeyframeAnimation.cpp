/*
 * Animates a property by finding the pair of values around the current fraction and interpolating
 * between them. apply() takes its fraction from the inherited timing, then applies the pacing of
 * the gap.
 */
#include "platform/ui/KeyframeAnimation.h"

#include "platform/ui/LayerState.h"

#include <utility>

namespace velmora::ui {

KeyframeAnimation::KeyframeAnimation(std::string keyPath) : PropertyAnimation(std::move(keyPath)) {}

std::unique_ptr<Animation> KeyframeAnimation::clone() const {
    return std::unique_ptr<Animation>(new KeyframeAnimation(*this));
}

// Five values without matching times put index 1 at 1 / 4 = 0.25.
double KeyframeAnimation::keyTime(std::size_t index) const {
    if (keyTimes_.size() == values_.size()) {
        return keyTimes_[index];
    }
    return values_.size() < 2
               ? 0
               : static_cast<double>(index) / static_cast<double>(values_.size() - 1);
}

void KeyframeAnimation::apply(double elapsed, LayerState& state) const {
    const auto property = this->property();
    if (!property || values_.empty()) {
        return;
    }
    const auto time = iterationTime(elapsed);
    if (!time) {
        return;
    }
    const double f = pacedFraction(*time);
    if (values_.size() == 1 || f <= keyTime(0)) {
        writeProperty(state, *property, values_.front());
        return;
    }
    for (std::size_t i = 0; i + 1 < values_.size(); ++i) {
        const double start = keyTime(i);
        const double end = keyTime(i + 1);
        // The last gap is never skipped, so a fraction beyond the last key time ends on the last
        // value.
        if (f > end && i + 2 < values_.size()) {
            continue;
        }
        const double span = end - start;
        // With times 0, 0.5 and 1, f = 0.75 falls in the second gap and local is 0.5. Two equal
        // times give no span, so the later value applies at once.
        double local = span > 0 ? (f - start) / span : 1;
        local = local < 0 ? 0 : (local > 1 ? 1 : local);
        // Any other number of functions leaves the gap linear.
        if (timingFunctions_.size() == values_.size() - 1) {
            local = timingFunctions_[i].evaluate(local);
        } else if (timingFunctions_.size() == 1) {
            local = timingFunctions_.front().evaluate(local);
        }
        writeProperty(state, *property, interpolate(values_[i], values_[i + 1], local));
        return;
    }
}

} // namespace velmora::ui
