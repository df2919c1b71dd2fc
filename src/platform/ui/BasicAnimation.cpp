/*
 * Works out the two end points from whichever of from, to and by are set, then writes the value
 * between them into the state. The end points are computed afresh on each call, so those taken
 * from the underlying value follow changes in the model.
 */
#include "platform/ui/BasicAnimation.h"

#include "platform/ui/LayerState.h"

#include <utility>

namespace velmora::ui {

BasicAnimation::BasicAnimation(std::string keyPath) : PropertyAnimation(std::move(keyPath)) {}

std::unique_ptr<Animation> BasicAnimation::clone() const {
    return std::unique_ptr<Animation>(new BasicAnimation(*this));
}

double BasicAnimation::progress(double iterationTime) const {
    return pacedFraction(iterationTime);
}

void BasicAnimation::apply(double elapsed, LayerState& state) const {
    const auto property = this->property();
    if (!property) {
        return;
    }
    const auto time = iterationTime(elapsed);
    if (!time) {
        return;
    }
    const AnimationValue underlying = readProperty(state, *property);
    AnimationValue start = underlying;
    AnimationValue end = underlying;
    // The pairs are tested before the single values, and with both from and to set, by is ignored.
    // From 10 by 5 ends at 15; by 5 to 20 starts at 15.
    if (from_ && to_) {
        start = *from_;
        end = *to_;
    } else if (from_ && by_) {
        start = *from_;
        end = add(*from_, *by_);
    } else if (by_ && to_) {
        start = subtract(*to_, *by_);
        end = *to_;
    } else if (from_) {
        start = *from_;
    } else if (to_) {
        end = *to_;
    } else if (by_) {
        // With by alone, an underlying 100 and a by of 5 run from 100 to 105.
        end = add(underlying, *by_);
    }
    writeProperty(state, *property, interpolate(start, end, progress(*time)));
}

} // namespace velmora::ui
