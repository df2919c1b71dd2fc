#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Path.h"

#include <memory>
#include <optional>

namespace velmora::ui {

// A layer that fills and strokes a path (in its own coordinates) above its background.
class ShapeLayer : public Layer {
public:
    enum class FillRule { nonZero, evenOdd };
    enum class LineCap { butt, round, square };
    enum class LineJoin { miter, round, bevel };

    // A new shape layer with no path.
    static std::shared_ptr<ShapeLayer> make() { return std::make_shared<ShapeLayer>(); }

    const Path& path() const { return path_; }
    void setPath(Path path);
    // The fill inside the path; nothing fills nothing. Black by default.
    const std::optional<Color>& fillColor() const { return fillColor_; }
    void setFillColor(std::optional<Color> color);
    FillRule fillRule() const { return fillRule_; }
    void setFillRule(FillRule rule);
    // The outline along the path; nothing (the default) strokes nothing.
    const std::optional<Color>& strokeColor() const { return strokeColor_; }
    void setStrokeColor(std::optional<Color> color);
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width);
    LineCap lineCap() const { return lineCap_; }
    void setLineCap(LineCap cap);
    LineJoin lineJoin() const { return lineJoin_; }
    void setLineJoin(LineJoin join);

private:
    Path path_;
    std::optional<Color> fillColor_ = Color::white(0);
    FillRule fillRule_ = FillRule::nonZero;
    std::optional<Color> strokeColor_;
    double lineWidth_ = 1;
    LineCap lineCap_ = LineCap::butt;
    LineJoin lineJoin_ = LineJoin::miter;
};

} // namespace velmora::ui
