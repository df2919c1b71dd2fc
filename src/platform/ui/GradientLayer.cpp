/*
 * Stores the gradient's colours, locations and axis and reports each assignment through
 * contentDidChange(). Values are neither checked nor compared, so setting an equal value reports a
 * change too.
 */
#include "platform/ui/GradientLayer.h"

#include <utility>

namespace velmora::ui {

void GradientLayer::setColors(std::vector<Color> colors) {
    colors_ = std::move(colors);
    contentDidChange();
}

void GradientLayer::setLocations(std::vector<double> locations) {
    locations_ = std::move(locations);
    contentDidChange();
}

void GradientLayer::setStartPoint(base::Point point) {
    startPoint_ = point;
    contentDidChange();
}

void GradientLayer::setEndPoint(base::Point point) {
    endPoint_ = point;
    contentDidChange();
}

} // namespace velmora::ui
