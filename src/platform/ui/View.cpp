#include "platform/ui/View.h"

#include "platform/ui/Window.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace velmora::ui {

View::View(base::Rect frame, bool flipped) : View(frame, flipped, Layer::make()) {}

View::View(base::Rect frame, bool flipped, std::shared_ptr<Layer> layer)
    : frame_(frame.standardized()), flipped_(flipped), layer_(std::move(layer)) {
    assert(layer_);
    updateLayerFrame();
}

View::~View() {
    for (auto& subview : subviews_) {
        subview->superview_ = nullptr;
    }
}

void View::setFrame(base::Rect frame) {
    const base::Rect old = frame_;
    frame_ = frame.standardized();
    updateLayerFrame();
    if (old.size != frame_.size) {
        // In an unflipped view the subviews hang from the bottom edge, which just moved.
        for (auto& subview : subviews_) {
            subview->updateLayerFrame();
        }
        sizeDidChange();
    }
}

void View::setFrameOrigin(base::Point origin) {
    setFrame(base::Rect{origin, frame_.size});
}

void View::setFrameSize(base::Size size) {
    setFrame(base::Rect{frame_.origin, size});
}

base::Rect View::bounds() const {
    return base::Rect{base::Point{}, frame_.size};
}

void View::setHidden(bool hidden) {
    hidden_ = hidden;
    layer_->setHidden(hidden);
}

void View::addSubview(std::shared_ptr<View> view) {
    assert(view && view.get() != this);
    std::shared_ptr<View> keep = view;
    keep->removeFromSuperview();
    subviews_.push_back(keep);
    keep->superview_ = this;
    layer_->addSublayer(keep->layer_);
    keep->updateLayerFrame();
}

void View::removeFromSuperview() {
    View* superview = superview_;
    if (superview == nullptr) {
        return;
    }
    willLeaveWindow();
    layer_->removeFromSuperlayer();
    auto& siblings = superview->subviews_;
    auto found = std::find_if(siblings.begin(), siblings.end(),
                              [this](const auto& sibling) { return sibling.get() == this; });
    superview_ = nullptr;
    if (found != siblings.end()) {
        // Erasing may drop the last owner of this view: touch nothing of it afterwards.
        std::shared_ptr<View> keep = std::move(*found);
        siblings.erase(found);
    }
}

Window* View::window() const {
    const View* view = this;
    while (view->superview_ != nullptr) {
        view = view->superview_;
    }
    return view->window_;
}

base::Point View::fromParentSpace(base::Point point, bool parentFlipped) const {
    const double x = point.x - frame_.minX();
    const double y = parentFlipped == flipped_ ? point.y - frame_.minY() : frame_.maxY() - point.y;
    return base::Point{x, y};
}

base::Point View::toParentSpace(base::Point point, bool parentFlipped) const {
    const double x = point.x + frame_.minX();
    const double y = parentFlipped == flipped_ ? point.y + frame_.minY() : frame_.maxY() - point.y;
    return base::Point{x, y};
}

base::Point View::convertFromSuperview(base::Point point) const {
    return fromParentSpace(point, superview_ != nullptr && superview_->flipped_);
}

base::Point View::convertFromWindow(base::Point point) const {
    if (superview_ != nullptr) {
        return convertFromSuperview(superview_->convertFromWindow(point));
    }
    return fromParentSpace(point, false);
}

base::Point View::convertToWindow(base::Point point) const {
    if (superview_ != nullptr) {
        return superview_->convertToWindow(toParentSpace(point, superview_->flipped_));
    }
    return toParentSpace(point, false);
}

void View::updateLayerFrame() {
    if (superview_ == nullptr) {
        // The content view's layer is the root of the window's tree.
        layer_->setFrame(base::Rect{base::Point{}, frame_.size});
        return;
    }
    if (superview_->flipped_) {
        layer_->setFrame(frame_);
        return;
    }
    const double top = superview_->frame_.height() - frame_.maxY();
    layer_->setFrame(base::Rect::make(frame_.minX(), top, frame_.width(), frame_.height()));
}

View* View::hitTest(base::Point point) {
    if (hidden_ || !frame_.contains(point)) {
        return nullptr;
    }
    const base::Point local = convertFromSuperview(point);
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        if (View* hit = (*it)->hitTest(local)) {
            return hit;
        }
    }
    return this;
}

void View::mouseDown(const MouseEvent&) {}
void View::mouseDragged(const MouseEvent&) {}
void View::mouseUp(const MouseEvent&) {}

bool View::keyDown(const KeyEvent&) {
    return false;
}

bool View::performKeyEquivalent(const KeyEvent& event) {
    if (hidden_) {
        return false;
    }
    // Copy: a control's action may rearrange the subviews.
    const auto subviews = subviews_;
    for (const auto& subview : subviews) {
        if (subview->performKeyEquivalent(event)) {
            return true;
        }
    }
    return false;
}

void View::setAccessibilityElement(bool element) {
    accessibilityElement_ = element;
}

void View::setAccessibilityRole(AccessibilityRole role) {
    accessibilityRole_ = role;
}

void View::setAccessibilityLabel(std::string label) {
    accessibilityLabel_ = std::move(label);
}

void View::setAccessibilityIdentifier(std::string identifier) {
    accessibilityIdentifier_ = std::move(identifier);
}

View* View::findAccessibilityIdentifier(std::string_view identifier) {
    if (accessibilityIdentifier_ == identifier) {
        return this;
    }
    for (const auto& subview : subviews_) {
        if (View* found = subview->findAccessibilityIdentifier(identifier)) {
            return found;
        }
    }
    return nullptr;
}

std::vector<View*> View::findAccessibilityRole(AccessibilityRole role) {
    std::vector<View*> found;
    if (accessibilityRole_ == role) {
        found.push_back(this);
    }
    for (const auto& subview : subviews_) {
        auto below = subview->findAccessibilityRole(role);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

void View::willLeaveWindow() {
    if (Window* window = this->window()) {
        window->viewWillLeave(*this);
    }
}

} // namespace velmora::ui
