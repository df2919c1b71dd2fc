/*
 * Maintains a tree of views and, beside it, a matching tree of layers. A view's frame is in its
 * superview's coordinates, whose y axis may point up or down, while layer frames have y pointing
 * down; each change of frame or superview therefore recomputes the layer's frame. Resizing runs
 * from a view down through its subviews, and points are converted by climbing to the root and
 * coming down again. Superviews share ownership of their subviews, whereas the pointer back up
 * owns nothing and has to be cleared when the link ends.
 */
#include "platform/ui/View.h"

#include "platform/ui/Window.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace velmora::ui {
namespace {

// The share of `delta` each flexible part of one axis takes, and which parts flex.
struct AxisShare {
    bool minMargin = false;
    bool size = false;
    double share = 0;
};

// With a delta of 30 and two flexible parts, each takes 15. The maximum margin counts as a part
// but is not returned, since it is simply the space left over once origin and size are set. With
// no flexible part the share is 0, which avoids a division by zero.
AxisShare shareOf(double delta, bool minMargin, bool size, bool maxMargin) {
    const int parts = (minMargin ? 1 : 0) + (size ? 1 : 0) + (maxMargin ? 1 : 0);
    return AxisShare{minMargin, size, parts > 0 ? delta / parts : 0};
}

} // namespace

View::View(base::Rect frame, bool flipped) : View(frame, flipped, Layer::make()) {}

View::View(base::Rect frame, bool flipped, std::shared_ptr<Layer> layer)
    : frame_(frame.standardized()), flipped_(flipped), layer_(std::move(layer)) {
    assert(layer_);
    layer_->backsView_ = true;
    // There is no superview yet, so the layer is placed at the origin; addSubview() positions it
    // properly later.
    updateLayerFrame();
}

View::~View() {
    // Other owners may keep a subview alive after this view is gone, and its pointer back would
    // then dangle.
    for (auto& subview : subviews_) {
        subview->superview_ = nullptr;
    }
}

void View::setFrame(base::Rect frame) {
    const base::Rect old = frame_;
    frame_ = frame.standardized();
    // The new frame must be stored before this and before the subviews resize, because both they
    // and their layers read it from the superview.
    updateLayerFrame();
    if (old.size != frame_.size) {
        // Copy: a subview's layout may rearrange the subviews.
        const auto subviews = subviews_;
        for (auto& subview : subviews) {
            subview->resizeWithOldSuperviewSize(old.size);
        }
        // Runs after the autoresizing above, so an override sees the subviews already adjusted and
        // has the last word on their frames.
        sizeDidChange();
    }
}

void View::resizeWithOldSuperviewSize(base::Size oldSize) {
    if (autoresizingMask_ == notSizable || superview_ == nullptr) {
        // In an unflipped superview the subviews hang from the bottom edge, which just moved.
        updateLayerFrame();
        return;
    }
    const base::Size now = superview_->frame_.size;
    const unsigned m = autoresizingMask_;
    // If the superview grows from 100 to 140 wide and both the minimum margin and the width flex,
    // the share is 20: the view moves right by 20 and becomes 20 wider.
    const AxisShare x = shareOf(now.width - oldSize.width, m & flexibleMinXMargin, m & widthSizable,
                                m & flexibleMaxXMargin);
    const AxisShare y = shareOf(now.height - oldSize.height, m & flexibleMinYMargin,
                                m & heightSizable, m & flexibleMaxYMargin);
    base::Rect f = frame_;
    f.origin.x += x.minMargin ? x.share : 0;
    // Shrinking stops at zero: a width of 10 with a share of -15 becomes 0, not -5.
    f.size.width = std::max(0.0, f.size.width + (x.size ? x.share : 0));
    f.origin.y += y.minMargin ? y.share : 0;
    f.size.height = std::max(0.0, f.size.height + (y.size ? y.share : 0));
    if (f == frame_) {
        updateLayerFrame();
        return;
    }
    // Goes through setFrame() so that a changed size carries on to this view's own subviews.
    setFrame(f);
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

double View::alphaValue() const {
    return layer_->opacity();
}

void View::setAlphaValue(double alpha) {
    layer_->setOpacity(std::clamp(alpha, 0.0, 1.0));
}

void View::addSubview(std::shared_ptr<View> view) {
    addSubview(std::move(view), Order::above, nullptr);
}

void View::addSubview(std::shared_ptr<View> view, Order order, const View* relativeTo) {
    assert(view && view.get() != this);
    // Holds the view across the removal below, which takes it out of its old superview's list and
    // may drop the only other owner.
    std::shared_ptr<View> keep = std::move(view);
    // Comes before the search: if the view is already a subview here, the index must be worked out
    // on the list without it.
    keep->removeFromSuperview();
    auto found = std::find_if(subviews_.begin(), subviews_.end(),
                              [&](const auto& s) { return s.get() == relativeTo; });
    // Used when relativeTo is null or not a subview of this view: above then means in front of all
    // subviews, below means behind them.
    std::size_t index = order == Order::above ? subviews_.size() : 0;
    if (found != subviews_.end()) {
        // Among [a, b, c], above b gives index 2 and below b gives index 1.
        index = static_cast<std::size_t>(found - subviews_.begin()) + (order == Order::above);
    }
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    keep->superview_ = this;
    // The layers follow the views' order; the view's layer may hold sublayers of its own below
    // or above the subviews', so place the new layer next to its neighbouring view's.
    if (index + 1 < subviews_.size()) {
        layer_->insertSublayerBelow(keep->layer_, *subviews_[index + 1]->layer_);
    } else if (index > 0) {
        layer_->insertSublayerAbove(keep->layer_, *subviews_[index - 1]->layer_);
    } else {
        layer_->addSublayer(keep->layer_);
    }
    // Has to wait until superview_ is set, since the layer's position depends on the superview's
    // height and flipping.
    keep->updateLayerFrame();
}

void View::removeFromSuperview() {
    View* superview = superview_;
    if (superview == nullptr) {
        return;
    }
    // Must run while superview_ is still set, because the window is found by climbing through it.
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

// Only the window_ of the topmost view is consulted, so a detached subtree finds no window through
// its former ancestors.
Window* View::window() const {
    const View* view = this;
    while (view->superview_ != nullptr) {
        view = view->superview_;
    }
    return view->window_;
}

bool View::isDescendantOf(const View& ancestor) const {
    for (const View* view = this; view != nullptr; view = view->superview_) {
        if (view == &ancestor) {
            return true;
        }
    }
    return false;
}

// When the two y axes disagree, y is measured back from the frame's maxY. For a flipped view at y
// 10 with height 30 in an unflipped parent, the parent's y of 35 becomes 40 - 35 = 5, counted from
// the top. The same subtraction undoes itself in toParentSpace().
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
        // The superview converts first, so the point comes down from the window one level at a
        // time.
        return convertFromSuperview(superview_->convertFromWindow(point));
    }
    // The window's own space counts as unflipped, with y pointing up.
    return fromParentSpace(point, false);
}

base::Point View::convertToWindow(base::Point point) const {
    if (superview_ != nullptr) {
        return superview_->convertToWindow(toParentSpace(point, superview_->flipped_));
    }
    return toParentSpace(point, false);
}

base::Point View::convertPoint(base::Point point, const View* to) const {
    const base::Point inWindow = convertToWindow(point);
    return to != nullptr ? to->convertFromWindow(inWindow) : inWindow;
}

base::Point View::convertPointFrom(base::Point point, const View* from) const {
    const base::Point inWindow = from != nullptr ? from->convertToWindow(point) : point;
    return convertFromWindow(inWindow);
}

base::Rect View::convertRect(base::Rect rect, const View* to) const {
    const base::Rect r = rect.standardized();
    // Two opposite corners are enough, as the conversions only shift and mirror. Mirroring can
    // swap which corner has the smaller y, making the height negative until the result is
    // standardized.
    const base::Point a = convertPoint(base::Point{r.minX(), r.minY()}, to);
    const base::Point b = convertPoint(base::Point{r.maxX(), r.maxY()}, to);
    return base::Rect::make(a.x, a.y, b.x - a.x, b.y - a.y).standardized();
}

base::Rect View::convertRectFrom(base::Rect rect, const View* from) const {
    const base::Rect r = rect.standardized();
    const base::Point a = convertPointFrom(base::Point{r.minX(), r.minY()}, from);
    const base::Point b = convertPointFrom(base::Point{r.maxX(), r.maxY()}, from);
    return base::Rect::make(a.x, a.y, b.x - a.x, b.y - a.y).standardized();
}

base::Rect View::convertRectToScreen(base::Rect rect) const {
    const Window* window = this->window();
    // Outside a window there is no screen position, so the result is a default rectangle.
    if (window == nullptr) {
        return {};
    }
    const base::Rect inWindow = convertRect(rect, nullptr);
    return inWindow.offsetBy(window->frame().minX(), window->frame().minY());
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
    // Layers measure y from the top: in a superview 100 high, a view at y 10 with height 30 ends
    // at 40, so its layer starts at 60. The superview's height enters here, which is why an
    // unchanged frame still needs this update after the superview resizes.
    const double top = superview_->frame_.height() - frame_.maxY();
    layer_->setFrame(base::Rect::make(frame_.minX(), top, frame_.width(), frame_.height()));
}

// The point is in the superview's coordinates, like the frame. A hidden view, or one that does not
// contain the point, rules out its whole subtree, even subviews that stick out of it.
View* View::hitTest(base::Point point) {
    if (hidden_ || !frame_.contains(point)) {
        return nullptr;
    }
    const base::Point local = convertFromSuperview(point);
    // Later subviews lie in front, so the search runs backwards and the frontmost hit wins.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        if (View* hit = (*it)->hitTest(local)) {
            return hit;
        }
    }
    // Letting hits through affects this view alone; its subviews were already asked above.
    return passesHitsThrough_ ? nullptr : this;
}

void View::mouseDown(const MouseEvent&) {}
void View::mouseDragged(const MouseEvent&) {}
void View::mouseUp(const MouseEvent&) {}

// Unless overridden, the event climbs from superview to superview and is dropped at the root;
// scrollWheel() works the same way.
void View::rightMouseDown(const MouseEvent& event) {
    if (superview_ != nullptr) {
        superview_->rightMouseDown(event);
    }
}

void View::scrollWheel(const ScrollEvent& event) {
    if (superview_ != nullptr) {
        superview_->scrollWheel(event);
    }
}

bool View::keyDown(const KeyEvent&) {
    return false;
}

bool View::flagsChanged(const KeyEvent&) {
    return false;
}

bool View::performKeyEquivalent(const KeyEvent& event) {
    // A hidden view keeps its whole subtree from seeing the key equivalent.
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

// Searches depth first, a view before its subviews and those from back to front, so the first
// match wins when identifiers repeat. Hidden views are searched too.
View* View::findAccessibilityIdentifier(std::string_view identifier) {
    if (accessibilityIdentifier() == identifier) {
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
    if (accessibilityRole() == role) {
        found.push_back(this);
    }
    for (const auto& subview : subviews_) {
        auto below = subview->findAccessibilityRole(role);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

base::Rect View::accessibilityFrame() const {
    return convertRectToScreen(bounds());
}

std::vector<AccessibilityElement*> View::accessibilityChildren() const {
    std::vector<AccessibilityElement*> children;
    // Lists the subviews front to back, the reverse of their stored order, and leaves out hidden
    // ones.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        if (!(*it)->hidden_) {
            children.push_back(it->get());
        }
    }
    return children;
}

void View::willLeaveWindow() {
    if (Window* window = this->window()) {
        window->viewWillLeave(*this);
    }
}

} // namespace velmora::ui
