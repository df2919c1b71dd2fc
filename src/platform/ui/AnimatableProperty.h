#pragma once

#include "platform/ui/AnimationValue.h"
#include "platform/ui/LayerState.h"

#include <optional>
#include <string_view>

namespace velmora::ui {

// A property, or a part of one, that an animation can drive, named by its key path:
// "position", "position.x", "position.y", "bounds", "bounds.size", "bounds.origin",
// "anchorPoint", "zPosition", "transform", "transform.scale", "transform.scale.x",
// "transform.scale.y", "transform.rotation.z" (also "transform.rotation"),
// "transform.translation", "transform.translation.x", "transform.translation.y", "opacity",
// "backgroundColor", "cornerRadius", "borderWidth", "borderColor", "shadowColor",
// "shadowOpacity", "shadowRadius", "shadowOffset". Parts of the transform are read from and
// written into its decomposition (scale, rotation about z, translation).
enum class AnimatableProperty {
    position,
    positionX,
    positionY,
    bounds,
    boundsSize,
    boundsOrigin,
    anchorPoint,
    zPosition,
    transform,
    transformScale,
    transformScaleX,
    transformScaleY,
    transformRotationZ,
    transformTranslation,
    transformTranslationX,
    transformTranslationY,
    opacity,
    backgroundColor,
    cornerRadius,
    borderWidth,
    borderColor,
    shadowColor,
    shadowOpacity,
    shadowRadius,
    shadowOffset,
};

// The property a key path names, or nothing for a key path no layer animates.
std::optional<AnimatableProperty> animatablePropertyNamed(std::string_view keyPath);
// The key path that names `property` (the first of its names).
std::string_view keyPathOf(AnimatableProperty property);
// The property's current value in `state`.
AnimationValue readProperty(const LayerState& state, AnimatableProperty property);
// Writes `value` into `state`; a value of the wrong kind is ignored.
void writeProperty(LayerState& state, AnimatableProperty property, const AnimationValue& value);

} // namespace velmora::ui
