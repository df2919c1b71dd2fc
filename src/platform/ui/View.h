#pragma once

#include "base/Geometry.h"
#include "platform/ui/AccessibilityElement.h"
#include "platform/ui/AccessibilityRole.h"
#include "platform/ui/KeyEvent.h"
#include "platform/ui/Layer.h"
#include "platform/ui/MouseEvent.h"
#include "platform/ui/ScrollEvent.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::ui {

class Window;

// A rectangle of the interface that draws through its layer, holds subviews and takes events.
// A view's frame is in its superview's coordinates; its own coordinates start at the bottom left
// with y up unless the view is flipped (top left, y down). Every view is backed by a layer; the
// layers of subviews are sublayers of the view's layer, placed to match the frames. A backing
// layer animates only in a transaction that animates view changes. Views have identity: they
// are shared through std::shared_ptr (the superview owns its subviews) and never copied. Main
// thread.
class View : public std::enable_shared_from_this<View>, public AccessibilityElement {
public:
    // How a view follows its superview's size: each flexible part takes an equal share of the
    // change (margins are measured in the superview's coordinates).
    enum Autoresizing : unsigned {
        notSizable = 0,
        flexibleMinXMargin = 1u << 0,
        widthSizable = 1u << 1,
        flexibleMaxXMargin = 1u << 2,
        flexibleMinYMargin = 1u << 3,
        heightSizable = 1u << 4,
        flexibleMaxYMargin = 1u << 5,
    };
    // Where addSubview puts a view among its siblings.
    enum class Order { above, below };

    // A view covering `frame`, flipped or not, backed by a plain layer.
    explicit View(base::Rect frame = {}, bool flipped = false);
    ~View() override;

    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Geometry.
    // The rectangle in the superview's coordinates.
    base::Rect frame() const { return frame_; }
    void setFrame(base::Rect frame);
    void setFrameOrigin(base::Point origin);
    void setFrameSize(base::Size size);
    // The view's own rectangle: (0, 0) and the frame's size.
    base::Rect bounds() const;
    // True when the origin is at the top left and y grows downwards.
    bool isFlipped() const { return flipped_; }
    // Combined Autoresizing bits; notSizable by default.
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }

    // Appearance.
    // A hidden view and its subviews are neither drawn, hit nor exposed to accessibility.
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    // The view's opacity, 0 to 1 (its layer's opacity).
    double alphaValue() const;
    void setAlphaValue(double alpha);
    // The backing layer.
    Layer& layer() const { return *layer_; }
    const std::shared_ptr<Layer>& sharedLayer() const { return layer_; }

    // The tree.
    // The view this one is a subview of, or nullptr.
    View* superview() const { return superview_; }
    // The subviews, back to front.
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    // Adds `view` in front of the other subviews, taking it from its previous superview.
    void addSubview(std::shared_ptr<View> view);
    // Adds `view` just above or below `relativeTo` (in front of or behind all subviews when
    // `relativeTo` is not one of them).
    void addSubview(std::shared_ptr<View> view, Order order, const View* relativeTo);
    // Detaches this view from its superview (and its window).
    void removeFromSuperview();
    // The window whose content this view is part of, or nullptr.
    Window* window() const;
    // True when `view` is this view or lies below it.
    bool isDescendantOf(const View& ancestor) const;

    // Coordinates.
    // Converts between this view's coordinates and its window's (origin bottom left, y up). A
    // view outside any window converts to the space of its topmost superview's superview.
    base::Point convertFromWindow(base::Point point) const;
    base::Point convertToWindow(base::Point point) const;
    // Converts a point of the superview's coordinates into this view's.
    base::Point convertFromSuperview(base::Point point) const;
    // Converts between this view's coordinates and another view's of the same tree (nullptr:
    // the window's).
    base::Point convertPoint(base::Point point, const View* to) const;
    base::Point convertPointFrom(base::Point point, const View* from) const;
    base::Rect convertRect(base::Rect rect, const View* to) const;
    base::Rect convertRectFrom(base::Rect rect, const View* from) const;
    // A rectangle of this view in global screen space; empty outside a window.
    base::Rect convertRectToScreen(base::Rect rect) const;

    // Hit testing.
    // The frontmost visible view under `point` (in the superview's coordinates): a subview or
    // this view; nullptr when the point is outside, or when it lands on this view itself and the
    // view passes hits through.
    virtual View* hitTest(base::Point point);
    // A view that passes hits through never answers a hit test itself, so clicks on its empty
    // areas reach what lies behind it; its subviews still take theirs.
    bool passesHitsThrough() const { return passesHitsThrough_; }
    void setPassesHitsThrough(bool passes) { passesHitsThrough_ = passes; }

    // Responding.
    // Whether the view takes keyboard focus when asked or clicked.
    virtual bool acceptsFirstResponder() const { return false; }
    // Asked when the view is about to take the focus; false refuses it.
    virtual bool becomeFirstResponder() { return true; }
    // Asked when the view is about to lose the focus; false keeps it.
    virtual bool resignFirstResponder() { return true; }
    // A press, drag or release of the primary button; the release and the drags go to the view
    // that took the press.
    virtual void mouseDown(const MouseEvent& event);
    virtual void mouseDragged(const MouseEvent& event);
    virtual void mouseUp(const MouseEvent& event);
    // A press of the secondary button on the view; by default passed to the superview.
    virtual void rightMouseDown(const MouseEvent& event);
    // A scroll over the view; by default passed to the superview.
    virtual void scrollWheel(const ScrollEvent& event);
    // A key for the focused view; returns false to pass it on to the superview.
    virtual bool keyDown(const KeyEvent& event);
    // The held modifiers changed while the view had the focus; false passes it on.
    virtual bool flagsChanged(const KeyEvent& event);
    // Offers a key to the controls of this subtree as a shortcut; true when one took it.
    virtual bool performKeyEquivalent(const KeyEvent& event);

    // Accessibility.
    // This view or the first descendant (depth first, back to front) with `identifier`,
    // exposed or not.
    View* findAccessibilityIdentifier(std::string_view identifier);
    // Every view of this subtree (this one included) whose role is `role`, depth first.
    std::vector<View*> findAccessibilityRole(AccessibilityRole role);
    // The bounds on screen.
    base::Rect accessibilityFrame() const override;
    // The visible subviews.
    std::vector<AccessibilityElement*> accessibilityChildren() const override;
    Window* accessibilityWindow() const override { return window(); }

protected:
    // A view backed by `layer`, for views that draw through a special layer.
    View(base::Rect frame, bool flipped, std::shared_ptr<Layer> layer);

    // Called after the frame's size changed, to lay out the view's own sublayers.
    virtual void sizeDidChange() {}

private:
    friend class Window;

    // Places the backing layer to match the frame in the superview's space.
    void updateLayerFrame();
    // Follows the superview's change of size by the autoresizing mask.
    void resizeWithOldSuperviewSize(base::Size oldSize);
    // The point of the superview's space (or the window's, for the content view) in this view's.
    base::Point fromParentSpace(base::Point point, bool parentFlipped) const;
    base::Point toParentSpace(base::Point point, bool parentFlipped) const;
    // Detaches the focus and mouse tracking of `window` from this subtree.
    void willLeaveWindow();

    base::Rect frame_;
    bool flipped_ = false;
    bool hidden_ = false;
    bool passesHitsThrough_ = false;
    unsigned autoresizingMask_ = notSizable;
    std::shared_ptr<Layer> layer_;                // owned; shared with the compositor's tree
    View* superview_ = nullptr;                   // not owned: the superview owns this view
    Window* window_ = nullptr;                    // not owned; set on the content view only
    std::vector<std::shared_ptr<View>> subviews_; // owned
};

// Combines Autoresizing bits.
constexpr unsigned operator|(View::Autoresizing a, View::Autoresizing b) {
    return static_cast<unsigned>(a) | static_cast<unsigned>(b);
}

} // namespace velmora::ui
