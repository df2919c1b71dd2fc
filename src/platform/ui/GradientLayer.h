#pragma once

#include "base/Geometry.h"
#include "platform/ui/Color.h"
#include "platform/ui/Layer.h"

#include <memory>
#include <vector>

namespace velmora::ui {

// A layer filled with a linear gradient across its bounds, above its background.
class GradientLayer : public Layer {
public:
    // A new gradient layer with no colours.
    static std::shared_ptr<GradientLayer> make() { return std::make_shared<GradientLayer>(); }

    // The colours, from the start point to the end point.
    const std::vector<Color>& colors() const { return colors_; }
    void setColors(std::vector<Color> colors);
    // Where each colour sits, 0 to 1 along the axis, one per colour; another length spaces the
    // colours evenly.
    const std::vector<double>& locations() const { return locations_; }
    void setLocations(std::vector<double> locations);
    // The axis in unit coordinates of the bounds ((0, 0) top left, (1, 1) bottom right); by
    // default from the top edge's middle to the bottom edge's.
    base::Point startPoint() const { return startPoint_; }
    void setStartPoint(base::Point point);
    base::Point endPoint() const { return endPoint_; }
    void setEndPoint(base::Point point);

private:
    std::vector<Color> colors_;
    std::vector<double> locations_;
    base::Point startPoint_{0.5, 0};
    base::Point endPoint_{0.5, 1};
};

} // namespace velmora::ui
