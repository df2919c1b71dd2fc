#pragma once

#include "platform/ui/Animation.h"

#include <memory>
#include <vector>

namespace velmora::ui {

// Animations that run together on one layer. The group's time (paced by its timing function)
// is its members' time; each member's begin time counts from the group's begin, and nothing of
// a member shows outside the group's own active time (unless the group fills).
class AnimationGroup : public Animation {
public:
    AnimationGroup() = default;
    AnimationGroup(const AnimationGroup& other);
    AnimationGroup& operator=(const AnimationGroup& other);

    std::unique_ptr<Animation> clone() const override;
    void apply(double elapsed, LayerState& state) const override;

    // Adds a copy of `animation` after the members already there.
    void addAnimation(const Animation& animation);
    const std::vector<std::unique_ptr<Animation>>& animations() const { return animations_; }

private:
    std::vector<std::unique_ptr<Animation>> animations_; // owned copies
};

} // namespace velmora::ui
