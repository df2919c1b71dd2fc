#pragma once

#include "base/Geometry.h"
#include "platform/ui/Color.h"
#include "platform/ui/Transform3D.h"

#include <optional>

namespace velmora::ui {

// The animatable properties of a layer. A layer keeps one as its model (what was set) and
// answers another as its presentation (the model with the running animations applied).
struct LayerState {
    base::Rect bounds;
    base::Point position;
    base::Point anchorPoint{0.5, 0.5};
    double zPosition = 0;
    Transform3D transform;
    double opacity = 1;
    std::optional<Color> backgroundColor;
    double cornerRadius = 0;
    double borderWidth = 0;
    Color borderColor = Color::white(0);
    Color shadowColor = Color::white(0);
    double shadowOpacity = 0;
    double shadowRadius = 3;
    // In layer space, y down: (0, 3) drops the shadow 3 points below the content. The
    // platform's y-up offset (0, -3) is (0, 3) here.
    base::Size shadowOffset{0, 3};

    // The rectangle the layer covers in its superlayer, ignoring the transform.
    base::Rect frame() const;

    friend bool operator==(const LayerState&, const LayerState&) = default;
};

} // namespace velmora::ui
