#pragma once

#include "base/Geometry.h"
#include "platform/ui/Color.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::ui {

// A rectangle of content in a tree that the platform composites into a window. Layer space has
// its origin at the top left with y growing downwards, like the launcher's flipped views. A
// layer's frame in its superlayer is derived from its bounds, position and anchor point.
// Layers have identity: they are shared through std::shared_ptr and never copied. Main thread.
class Layer {
public:
    Layer() = default;
    virtual ~Layer();

    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // A new, empty layer.
    static std::shared_ptr<Layer> make() { return std::make_shared<Layer>(); }

    // The layer's own coordinate space; its origin is what sublayers are positioned against.
    base::Rect bounds() const { return bounds_; }
    void setBounds(base::Rect bounds);
    // Where the anchor point lies in the superlayer.
    base::Point position() const { return position_; }
    void setPosition(base::Point position);
    // The point of the bounds that `position` names, in unit coordinates ((0.5, 0.5): centre).
    base::Point anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(base::Point anchorPoint);
    // The layer's rectangle in its superlayer.
    base::Rect frame() const;
    // Sets the bounds size and the position so that the layer covers `frame`.
    void setFrame(base::Rect frame);

    // The fill behind the content; nothing draws no fill.
    const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<Color> color);
    // The radius of the rounded corners of the fill, the border and the mask.
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    // An outline drawn inside the bounds; a width of 0 draws none.
    Color borderColor() const { return borderColor_; }
    void setBorderColor(Color color);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    // A hidden layer and its sublayers are not drawn.
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    // 0 transparent to 1 opaque; multiplies with the opacity of the superlayers.
    double opacity() const { return opacity_; }
    void setOpacity(double opacity);
    // Clips the sublayers to the (rounded) bounds.
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks);

    // The layer this one is a sublayer of, or nullptr.
    Layer* superlayer() const { return superlayer_; }
    // The sublayers, bottom to top.
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    // Adds `layer` on top of the sublayers, taking it from its previous superlayer.
    void addSublayer(std::shared_ptr<Layer> layer);
    // Inserts `layer` at `index` (clamped to the number of sublayers).
    void insertSublayer(std::shared_ptr<Layer> layer, std::size_t index);
    // Detaches this layer from its superlayer.
    void removeFromSuperlayer();

    // Tells the root of the tree that its window must be redrawn.
    void setNeedsDisplay();
    // Called by setNeedsDisplay() anywhere in the tree below this layer, when this is the root;
    // the window installs it on its content layer.
    void setDisplayObserver(std::function<void()> observer);

private:
    base::Rect bounds_;
    base::Point position_;
    base::Point anchorPoint_{0.5, 0.5};
    std::optional<Color> backgroundColor_;
    double cornerRadius_ = 0;
    Color borderColor_ = Color::white(0);
    double borderWidth_ = 0;
    bool hidden_ = false;
    double opacity_ = 1;
    bool masksToBounds_ = false;
    Layer* superlayer_ = nullptr;                   // not owned: the superlayer owns this layer
    std::vector<std::shared_ptr<Layer>> sublayers_; // owned, shared with whoever made them
    std::function<void()> displayObserver_;
};

} // namespace velmora::ui
