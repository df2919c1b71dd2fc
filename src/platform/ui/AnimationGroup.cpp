/*
 * Runs its members on one shared time: the elapsed time is looped and paced as for a single
 * animation, scaled back to seconds and handed to each member in the order added.
 */
#include "platform/ui/AnimationGroup.h"

namespace velmora::ui {

AnimationGroup::AnimationGroup(const AnimationGroup& other) : Animation(other) {
    for (const auto& member : other.animations_) {
        animations_.push_back(member->clone());
    }
}

AnimationGroup& AnimationGroup::operator=(const AnimationGroup& other) {
    if (this != &other) {
        Animation::operator=(other);
        animations_.clear();
        for (const auto& member : other.animations_) {
            animations_.push_back(member->clone());
        }
    }
    return *this;
}

std::unique_ptr<Animation> AnimationGroup::clone() const {
    return std::make_unique<AnimationGroup>(*this);
}

void AnimationGroup::addAnimation(const Animation& animation) {
    animations_.push_back(animation.clone());
}

void AnimationGroup::apply(double elapsed, LayerState& state) const {
    const auto time = iterationTime(elapsed);
    if (!time) {
        return;
    }
    const double local = pacedFraction(*time) * effectiveDuration();
    for (const auto& member : animations_) {
        // At local time 0.3 a member that begins at 0.5 gets -0.2, for which iterationTime yields
        // nothing unless that member fills backwards. All write to one state, so a later member
        // sees what earlier ones wrote.
        member->apply(local - member->beginTime(), state);
    }
}

} // namespace velmora::ui
