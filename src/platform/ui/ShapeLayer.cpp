/*
 * Stores each drawing attribute and then calls contentDidChange(), so the new value is already in
 * place when the change is reported. No setter compares with the old value, so setting an equal
 * one reports a change too.
 */
#include "platform/ui/ShapeLayer.h"

#include <utility>

namespace velmora::ui {

void ShapeLayer::setPath(Path path) {
    path_ = std::move(path);
    contentDidChange();
}

void ShapeLayer::setFillColor(std::optional<Color> color) {
    fillColor_ = color;
    contentDidChange();
}

void ShapeLayer::setFillRule(FillRule rule) {
    fillRule_ = rule;
    contentDidChange();
}

void ShapeLayer::setStrokeColor(std::optional<Color> color) {
    strokeColor_ = color;
    contentDidChange();
}

void ShapeLayer::setLineWidth(double width) {
    lineWidth_ = width;
    contentDidChange();
}

void ShapeLayer::setLineCap(LineCap cap) {
    lineCap_ = cap;
    contentDidChange();
}

void ShapeLayer::setLineJoin(LineJoin join) {
    lineJoin_ = join;
    contentDidChange();
}

} // namespace velmora::ui
