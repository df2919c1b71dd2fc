#pragma once

#include "base/Geometry.h"
#include "platform/ui/AnimatableProperty.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Color.h"
#include "platform/ui/ContentsGravity.h"
#include "platform/ui/LayerBacking.h"
#include "platform/ui/LayerState.h"
#include "platform/ui/Path.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/Transform3D.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::ui {

class Animator;
class Image;

// A rectangle of content in a tree that the platform composites into a window. Layer space has
// its origin at the top left with y growing downwards, like the launcher's flipped views; there
// is no flipped geometry to ask for. A layer's frame in its superlayer is derived from its
// bounds, position and anchor point; its transform is applied about the anchor point.
//
// A layer has model values (what was set) and presentation values (what is on screen while
// animations run): the getters answer the model, presentation() the other. Animations are added
// under keys; a change of an animatable property animates implicitly as the current
// Transaction says, once the layer has been drawn. Layers have identity: they are shared
// through std::shared_ptr and never copied. Main thread (or any one thread for a tree that is
// only rendered offscreen there).
class Layer {
public:
    Layer() = default;
    virtual ~Layer();

    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // A new, empty layer.
    static std::shared_ptr<Layer> make() { return std::make_shared<Layer>(); }

    // Geometry.
    // The layer's own coordinate space; its origin is what sublayers are positioned against.
    base::Rect bounds() const { return model_.bounds; }
    void setBounds(base::Rect bounds);
    // Where the anchor point lies in the superlayer.
    base::Point position() const { return model_.position; }
    void setPosition(base::Point position);
    // The point of the bounds that `position` names and the transform turns about, in unit
    // coordinates ((0.5, 0.5): centre; (0, 0): top left).
    base::Point anchorPoint() const { return model_.anchorPoint; }
    void setAnchorPoint(base::Point anchorPoint);
    // The layer's rectangle in its superlayer, ignoring the transform.
    base::Rect frame() const { return model_.frame(); }
    // Sets the bounds size and the position so that the layer covers `frame`.
    void setFrame(base::Rect frame);
    // Sublayers draw in ascending z order; equal values keep their order.
    double zPosition() const { return model_.zPosition; }
    void setZPosition(double z);
    const Transform3D& transform() const { return model_.transform; }
    void setTransform(const Transform3D& transform);

    // Appearance.
    // The fill behind the content; nothing draws no fill.
    const std::optional<Color>& backgroundColor() const { return model_.backgroundColor; }
    void setBackgroundColor(std::optional<Color> color);
    // The radius of the rounded corners of the fill, the border and the clip.
    double cornerRadius() const { return model_.cornerRadius; }
    void setCornerRadius(double radius);
    // Whether the corners follow the continuous curve; drawn as circular arcs on this platform.
    bool hasContinuousCorners() const { return continuousCorners_; }
    void setContinuousCorners(bool continuous);
    // An outline drawn inside the bounds; a width of 0 draws none.
    Color borderColor() const { return model_.borderColor; }
    void setBorderColor(Color color);
    double borderWidth() const { return model_.borderWidth; }
    void setBorderWidth(double width);
    // A hidden layer and its sublayers are not drawn.
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    // 0 transparent to 1 opaque; multiplies with the opacity of the superlayers.
    double opacity() const { return model_.opacity; }
    void setOpacity(double opacity);
    // Clips the sublayers to the (rounded) bounds.
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks);
    // A layer whose coverage (alpha) limits where this layer and its sublayers show; it lies in
    // this layer's coordinate space and belongs to no tree of its own.
    const std::shared_ptr<Layer>& mask() const { return mask_; }
    void setMask(std::shared_ptr<Layer> mask);
    // A name for finding the layer again (nothing is drawn from it).
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Shadow: the blurred coverage of the layer (or of `shadowPath`), drawn below it.
    Color shadowColor() const { return model_.shadowColor; }
    void setShadowColor(Color color);
    // 0 (no shadow, the default) to 1.
    double shadowOpacity() const { return model_.shadowOpacity; }
    void setShadowOpacity(double opacity);
    // The blur radius in points.
    double shadowRadius() const { return model_.shadowRadius; }
    void setShadowRadius(double radius);
    // In layer space, y down: (0, 3) drops the shadow 3 points below the content. The
    // platform's y-up (0, -3) is (0, 3) here.
    base::Size shadowOffset() const { return model_.shadowOffset; }
    void setShadowOffset(base::Size offset);
    // The shape that casts the shadow, in the layer's coordinates, in place of its content.
    const std::optional<Path>& shadowPath() const { return shadowPath_; }
    void setShadowPath(std::optional<Path> path);

    // Contents: an image drawn into the bounds, fitted by the gravity.
    const std::shared_ptr<const Image>& contents() const { return contents_; }
    void setContents(std::shared_ptr<const Image> image);
    ContentsGravity contentsGravity() const { return contentsGravity_; }
    void setContentsGravity(ContentsGravity gravity);
    // Pixels per point of the contents (and of any text or shape the layer rasterises).
    double contentsScale() const { return contentsScale_; }
    void setContentsScale(double scale);

    // Model and presentation.
    // Every animatable value as set.
    const LayerState& modelState() const { return model_; }
    // Every animatable value as shown at the animator's frame time: the model with the
    // animations applied in the order they were added.
    LayerState presentation() const;

    // Animations.
    // Adds a copy of `animation` under `key`, replacing (and ending) one already under it; an
    // empty key adds one that only removeAllAnimations ends. Without an animator on this thread
    // nothing is added. A begin time of 0 becomes the clock's now.
    void addAnimation(const Animation& animation, std::string key);
    // Ends the animation under `key` (its completion is told it did not finish).
    void removeAnimation(std::string_view key);
    void removeAllAnimations();
    // The animation under `key`, or nullptr.
    const Animation* animation(std::string_view key) const;
    // The keys of the animations, in the order they were added.
    std::vector<std::string> animationKeys() const;
    // True while any animation is attached (running or kept after it finished).
    bool hasAnimations() const { return !animations_.empty(); }

    // The tree.
    // The layer this one is a sublayer of, or nullptr.
    Layer* superlayer() const { return superlayer_; }
    // The sublayers, bottom to top in the order added (z position sorts them when drawn).
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    // Adds `layer` on top of the sublayers, taking it from its previous superlayer.
    void addSublayer(std::shared_ptr<Layer> layer);
    // Inserts `layer` at `index` (clamped to the number of sublayers).
    void insertSublayer(std::shared_ptr<Layer> layer, std::size_t index);
    // Inserts `layer` just below or just above `sibling` (on top when `sibling` is not one).
    void insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer& sibling);
    void insertSublayerAbove(std::shared_ptr<Layer> layer, const Layer& sibling);
    // Detaches this layer from its superlayer.
    void removeFromSuperlayer();

    // Converts a point between this layer's coordinates and another layer's of the same tree
    // (nullptr: the root's superlayer space), through the model geometry and transforms.
    base::Point convertPoint(base::Point point, const Layer* to) const;
    base::Point convertPointFrom(base::Point point, const Layer* from) const;
    base::Rect convertRect(base::Rect rect, const Layer* to) const;

    // Tells the root of the tree that its window must be redrawn.
    void setNeedsDisplay();
    // Called by setNeedsDisplay() anywhere in the tree below this layer, when this is the root;
    // the window installs it on its content layer.
    void setDisplayObserver(std::function<void()> observer);

    // For compositors.
    // Grows whenever something the layer itself draws changes (not its place or opacity).
    std::uint64_t contentRevision() const { return contentRevision_; }
    // The compositor's cache for this layer, or nullptr.
    LayerBacking* backing() const { return backing_.get(); }
    void setBacking(std::unique_ptr<LayerBacking> backing) const { backing_ = std::move(backing); }
    // Marks the layer as shown: from now on its property changes animate implicitly. The
    // compositor calls it when it draws the layer.
    void markPresented() const { presented_ = true; }
    bool wasPresented() const { return presented_; }
    // Test seam: marks a whole tree as shown, for trees that no compositor draws.
    void markTreePresentedForTesting();

protected:
    // A property that changes what the layer itself draws was set.
    void contentDidChange();
    // Whether a change made now animates implicitly.
    bool animatesImplicitly() const;

private:
    friend class Animator;
    friend class View;

    struct AttachedAnimation {
        std::string key;
        std::unique_ptr<Animation> animation; // owned copy
        double begin = 0;
        bool beginsWhenAdded = false;
        bool completed = false; // its completion has run (or been queued)
        Transaction::Groups groups;
    };

    // Changes one animatable property through `change`, animating it implicitly when allowed.
    template <typename Change> void changeModel(AnimatableProperty property, Change change);
    // Ends the animations whose time is up at `now`; called by the animator's step.
    void advanceAnimations(double now);
    // Queues the completion of `attached` (unless done) and releases its transactions.
    void complete(AttachedAnimation& attached, bool finished);
    void updateAnimatorRegistration();
    bool hasRunningAnimations() const;
    // The transform from this layer's coordinates to its superlayer's.
    Transform3D toSuperlayer() const;
    Transform3D toRootSpace() const;

    LayerState model_;
    bool continuousCorners_ = false;
    bool hidden_ = false;
    bool masksToBounds_ = false;
    std::shared_ptr<Layer> mask_; // owned
    std::string name_;
    std::optional<Path> shadowPath_;
    std::shared_ptr<const Image> contents_; // shared: images have identity
    ContentsGravity contentsGravity_ = ContentsGravity::resize;
    double contentsScale_ = 1;
    std::vector<AttachedAnimation> animations_;
    Animator* animator_ = nullptr;                  // not owned; set while animations run
    Layer* superlayer_ = nullptr;                   // not owned: the superlayer owns this layer
    Layer* maskOwner_ = nullptr;                    // not owned: the layer this one masks
    std::vector<std::shared_ptr<Layer>> sublayers_; // owned, shared with whoever made them
    std::function<void()> displayObserver_;
    bool backsView_ = false; // the backing layer of a view: animates only with view changes
    std::uint64_t contentRevision_ = 0;
    mutable bool presented_ = false;
    mutable std::unique_ptr<LayerBacking> backing_; // owned; the compositor's
};

} // namespace velmora::ui
