#include "platform/ui/Layer.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace velmora::ui {

Layer::~Layer() {
    for (auto& sublayer : sublayers_) {
        sublayer->superlayer_ = nullptr;
    }
}

void Layer::setBounds(base::Rect bounds) {
    bounds_ = bounds;
    setNeedsDisplay();
}

void Layer::setPosition(base::Point position) {
    position_ = position;
    setNeedsDisplay();
}

void Layer::setAnchorPoint(base::Point anchorPoint) {
    anchorPoint_ = anchorPoint;
    setNeedsDisplay();
}

base::Rect Layer::frame() const {
    return base::Rect::make(position_.x - anchorPoint_.x * bounds_.size.width,
                            position_.y - anchorPoint_.y * bounds_.size.height, bounds_.size.width,
                            bounds_.size.height);
}

void Layer::setFrame(base::Rect frame) {
    const base::Rect f = frame.standardized();
    bounds_.size = f.size;
    position_ = base::Point{f.origin.x + anchorPoint_.x * f.size.width,
                            f.origin.y + anchorPoint_.y * f.size.height};
    setNeedsDisplay();
}

void Layer::setBackgroundColor(std::optional<Color> color) {
    backgroundColor_ = color;
    setNeedsDisplay();
}

void Layer::setCornerRadius(double radius) {
    cornerRadius_ = radius;
    setNeedsDisplay();
}

void Layer::setBorderColor(Color color) {
    borderColor_ = color;
    setNeedsDisplay();
}

void Layer::setBorderWidth(double width) {
    borderWidth_ = width;
    setNeedsDisplay();
}

void Layer::setHidden(bool hidden) {
    hidden_ = hidden;
    setNeedsDisplay();
}

void Layer::setOpacity(double opacity) {
    opacity_ = opacity;
    setNeedsDisplay();
}

void Layer::setMasksToBounds(bool masks) {
    masksToBounds_ = masks;
    setNeedsDisplay();
}

void Layer::addSublayer(std::shared_ptr<Layer> layer) {
    insertSublayer(std::move(layer), sublayers_.size());
}

void Layer::insertSublayer(std::shared_ptr<Layer> layer, std::size_t index) {
    assert(layer && layer.get() != this);
    // Keep the layer alive while it moves between superlayers.
    std::shared_ptr<Layer> keep = layer;
    keep->removeFromSuperlayer();
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    keep->superlayer_ = this;
    setNeedsDisplay();
}

void Layer::removeFromSuperlayer() {
    Layer* superlayer = superlayer_;
    if (superlayer == nullptr) {
        return;
    }
    auto& siblings = superlayer->sublayers_;
    auto found = std::find_if(siblings.begin(), siblings.end(),
                              [this](const auto& sibling) { return sibling.get() == this; });
    superlayer_ = nullptr;
    if (found != siblings.end()) {
        // Erasing may drop the last owner of this layer: touch nothing of it afterwards.
        std::shared_ptr<Layer> keep = std::move(*found);
        siblings.erase(found);
        superlayer->setNeedsDisplay();
    }
}

void Layer::setNeedsDisplay() {
    Layer* root = this;
    while (root->superlayer_ != nullptr) {
        root = root->superlayer_;
    }
    if (root->displayObserver_) {
        root->displayObserver_();
    }
}

void Layer::setDisplayObserver(std::function<void()> observer) {
    displayObserver_ = std::move(observer);
}

} // namespace velmora::ui
