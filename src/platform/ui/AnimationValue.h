#pragma once

#include "base/Geometry.h"
#include "platform/ui/Color.h"
#include "platform/ui/Transform3D.h"

#include <variant>

namespace velmora::ui {

// A value an animation moves a layer property through.
using AnimationValue =
    std::variant<double, base::Point, base::Size, base::Rect, Color, Transform3D>;

// The value at `fraction` of the way from `from` to `to` (beyond 0...1 it extrapolates, as a
// spring's overshoot needs). Values of different kinds jump at the half-way point.
AnimationValue interpolate(const AnimationValue& from, const AnimationValue& to, double fraction);
// `a` plus `b`, component-wise (transforms concatenate); `a` when the kinds differ.
AnimationValue add(const AnimationValue& a, const AnimationValue& b);
// `a` minus `b`, component-wise (transforms: `a` followed by the inverse of `b`).
AnimationValue subtract(const AnimationValue& a, const AnimationValue& b);

} // namespace velmora::ui
