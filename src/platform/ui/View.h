#pragma once

#include "base/Geometry.h"
#include "platform/ui/AccessibilityRole.h"
#include "platform/ui/KeyEvent.h"
#include "platform/ui/Layer.h"
#include "platform/ui/MouseEvent.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::ui {

class Window;

// A rectangle of the interface that draws through its layer, holds subviews and takes events.
// A view's frame is in its superview's coordinates; its own coordinates start at the bottom left
// with y up unless the view is flipped (top left, y down). Every view is backed by a layer; the
// layers of subviews are sublayers of the view's layer, placed to match the frames. Views have
// identity: they are shared through std::shared_ptr (the superview owns its subviews) and never
// copied. Main thread.
class View : public std::enable_shared_from_this<View> {
public:
    // A view covering `frame`, flipped or not, backed by a plain layer.
    explicit View(base::Rect frame = {}, bool flipped = false);
    virtual ~View();

    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // The rectangle in the superview's coordinates.
    base::Rect frame() const { return frame_; }
    void setFrame(base::Rect frame);
    void setFrameOrigin(base::Point origin);
    void setFrameSize(base::Size size);
    // The view's own rectangle: (0, 0) and the frame's size.
    base::Rect bounds() const;
    // True when the origin is at the top left and y grows downwards.
    bool isFlipped() const { return flipped_; }
    // A hidden view and its subviews are neither drawn nor hit.
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);

    // The backing layer.
    Layer& layer() const { return *layer_; }
    // The view this one is a subview of, or nullptr.
    View* superview() const { return superview_; }
    // The subviews, back to front.
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    // Adds `view` in front of the other subviews, taking it from its previous superview.
    void addSubview(std::shared_ptr<View> view);
    // Detaches this view from its superview (and its window).
    void removeFromSuperview();
    // The window whose content this view is part of, or nullptr.
    Window* window() const;

    // Converts between this view's coordinates and its window's (origin bottom left, y up).
    base::Point convertFromWindow(base::Point point) const;
    base::Point convertToWindow(base::Point point) const;
    // Converts a point of the superview's coordinates into this view's.
    base::Point convertFromSuperview(base::Point point) const;

    // The frontmost visible view under `point` (in the superview's coordinates): a subview or
    // this view; nullptr when the point is outside.
    virtual View* hitTest(base::Point point);

    // Whether the view takes keyboard focus when asked or clicked.
    virtual bool acceptsFirstResponder() const { return false; }
    // A press, drag or release of the primary button; the release and the drags go to the view
    // that took the press.
    virtual void mouseDown(const MouseEvent& event);
    virtual void mouseDragged(const MouseEvent& event);
    virtual void mouseUp(const MouseEvent& event);
    // A key for the focused view; returns false to pass it on to the superview.
    virtual bool keyDown(const KeyEvent& event);
    // Offers a key to the controls of this subtree as a shortcut; true when one took it.
    virtual bool performKeyEquivalent(const KeyEvent& event);

    // Accessibility, as read by assistive technology and by tests.
    bool isAccessibilityElement() const { return accessibilityElement_; }
    void setAccessibilityElement(bool element);
    AccessibilityRole accessibilityRole() const { return accessibilityRole_; }
    void setAccessibilityRole(AccessibilityRole role);
    virtual std::string accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string label);
    const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(std::string identifier);
    // This view or the first descendant (depth first, back to front) with `identifier`.
    View* findAccessibilityIdentifier(std::string_view identifier);
    // Every view of this subtree (this one included) whose role is `role`, depth first.
    std::vector<View*> findAccessibilityRole(AccessibilityRole role);

protected:
    // A view backed by `layer`, for views that draw through a special layer.
    View(base::Rect frame, bool flipped, std::shared_ptr<Layer> layer);

    // Called after the frame's size changed, to lay out the view's own sublayers.
    virtual void sizeDidChange() {}

private:
    friend class Window;

    // Places the backing layer to match the frame in the superview's space.
    void updateLayerFrame();
    // The point of the superview's space (or the window's, for the content view) in this view's.
    base::Point fromParentSpace(base::Point point, bool parentFlipped) const;
    base::Point toParentSpace(base::Point point, bool parentFlipped) const;
    // Detaches the focus and mouse tracking of `window` from this subtree.
    void willLeaveWindow();

    base::Rect frame_;
    bool flipped_ = false;
    bool hidden_ = false;
    std::shared_ptr<Layer> layer_;                // owned; shared with the compositor's tree
    View* superview_ = nullptr;                   // not owned: the superview owns this view
    Window* window_ = nullptr;                    // not owned; set on the content view only
    std::vector<std::shared_ptr<View>> subviews_; // owned
    bool accessibilityElement_ = false;
    AccessibilityRole accessibilityRole_ = AccessibilityRole::none;
    std::string accessibilityLabel_;
    std::string accessibilityIdentifier_;
};

} // namespace velmora::ui
