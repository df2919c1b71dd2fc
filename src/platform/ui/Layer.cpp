/*
 * Keeps a tree of layers whose properties have a set value in model_ and a shown value computed on
 * demand from the attached animations. Most property setters go through changeModel, which either
 * writes the model at once or also attaches an animation that starts from what is on screen.
 * Attached animations tie the layer to an Animator, whose steps call advanceAnimations to end
 * them, while complete queues their completions and releases their transaction groups. Changes
 * that need a redraw end in setNeedsDisplay, which climbs to the root's observer. Tree edits keep
 * the owning sublayers_ lists and the raw back pointers superlayer_ and maskOwner_ in step.
 */
#include "platform/ui/Layer.h"

#include "platform/ui/Animator.h"
#include "platform/ui/BasicAnimation.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace velmora::ui {

// Sublayers and the mask are shared, so they can outlive this layer; their raw back pointers are
// cleared so that a later setNeedsDisplay or convertPoint on them does not follow a dead pointer.
Layer::~Layer() {
    for (auto& sublayer : sublayers_) {
        sublayer->superlayer_ = nullptr;
    }
    if (mask_) {
        mask_->maskOwner_ = nullptr;
    }
    // This comes before the animator is told, because complete queues through animator_.
    // Animations that already completed are skipped there.
    for (auto& attached : animations_) {
        complete(attached, false);
    }
    // The animator lists layers by raw pointer, so this layer has to leave the list before its
    // memory goes.
    if (animator_ != nullptr) {
        animator_->layerDidStopAnimating(*this);
    }
}

// The layer must have been drawn once, an animator must be current and actions must be enabled. A
// layer that backs a view also needs the transaction to animate view changes.
bool Layer::animatesImplicitly() const {
    if (!presented_ || Animator::current() == nullptr || Transaction::actionsDisabled()) {
        return false;
    }
    return !backsView_ || Transaction::animatesViewChanges();
}

// The new state is built on a copy, so the shown value is read before the model moves. The
// animation gets only a start value: the model already holds the new value when presentation
// applies it. The property's key path serves as the key, so a second change replaces the first
// animation instead of stacking on it.
template <typename Change> void Layer::changeModel(AnimatableProperty property, Change change) {
    if (animatesImplicitly()) {
        const AnimationValue shown = readProperty(presentation(), property);
        LayerState next = model_;
        change(next);
        const std::string_view key = keyPathOf(property);
        // Equal values need no animation unless one is running under the key. Say opacity runs
        // from 0 to 1 and shows 0.5 when 0.5 is set: the values match, but the old animation would
        // still carry on, so it has to be replaced.
        if (shown != readProperty(next, property) || animation(key) != nullptr) {
            BasicAnimation implicit{std::string(key)};
            implicit.setFromValue(shown);
            implicit.setDuration(Transaction::animationDuration());
            implicit.setTimingFunction(Transaction::animationTimingFunction());
            model_ = next;
            addAnimation(implicit, std::string(key));
            setNeedsDisplay();
            return;
        }
    }
    change(model_);
    setNeedsDisplay();
}

void Layer::setBounds(base::Rect bounds) {
    // Compared before the change, since the model is overwritten below. Moving only the bounds
    // origin leaves the layer's own content, and so its revision, alone.
    const bool resized = bounds.size != model_.bounds.size;
    changeModel(AnimatableProperty::bounds, [&](LayerState& s) { s.bounds = bounds; });
    if (resized) {
        contentDidChange();
    }
}

void Layer::setPosition(base::Point position) {
    changeModel(AnimatableProperty::position, [&](LayerState& s) { s.position = position; });
}

void Layer::setAnchorPoint(base::Point anchorPoint) {
    changeModel(AnimatableProperty::anchorPoint,
                [&](LayerState& s) { s.anchorPoint = anchorPoint; });
}

// The size goes to the bounds, whose origin is kept, and the place goes to the position. With the
// anchor at (0.5, 0.5), a frame at (10, 20) of size 100 by 50 gives the position (10 + 50, 20 +
// 25) = (60, 45).
void Layer::setFrame(base::Rect frame) {
    const base::Rect f = frame.standardized();
    base::Rect bounds = model_.bounds;
    bounds.size = f.size;
    setBounds(bounds);
    setPosition(base::Point{f.origin.x + model_.anchorPoint.x * f.size.width,
                            f.origin.y + model_.anchorPoint.y * f.size.height});
}

void Layer::setZPosition(double z) {
    changeModel(AnimatableProperty::zPosition, [&](LayerState& s) { s.zPosition = z; });
}

void Layer::setTransform(const Transform3D& transform) {
    changeModel(AnimatableProperty::transform, [&](LayerState& s) { s.transform = transform; });
}

void Layer::setBackgroundColor(std::optional<Color> color) {
    // Only a change to an actual colour can animate; clearing the fill takes effect in the model
    // at once.
    if (color && animatesImplicitly()) {
        changeModel(AnimatableProperty::backgroundColor,
                    [&](LayerState& s) { s.backgroundColor = color; });
    } else {
        model_.backgroundColor = color;
        setNeedsDisplay();
    }
    contentDidChange();
}

void Layer::setCornerRadius(double radius) {
    changeModel(AnimatableProperty::cornerRadius, [&](LayerState& s) { s.cornerRadius = radius; });
    contentDidChange();
}

void Layer::setContinuousCorners(bool continuous) {
    // No redraw is asked for, as the corners are drawn as circular arcs either way.
    continuousCorners_ = continuous;
}

void Layer::setBorderColor(Color color) {
    changeModel(AnimatableProperty::borderColor, [&](LayerState& s) { s.borderColor = color; });
    contentDidChange();
}

void Layer::setBorderWidth(double width) {
    changeModel(AnimatableProperty::borderWidth, [&](LayerState& s) { s.borderWidth = width; });
    contentDidChange();
}

void Layer::setHidden(bool hidden) {
    hidden_ = hidden;
    setNeedsDisplay();
}

void Layer::setOpacity(double opacity) {
    changeModel(AnimatableProperty::opacity, [&](LayerState& s) { s.opacity = opacity; });
}

void Layer::setMasksToBounds(bool masks) {
    masksToBounds_ = masks;
    setNeedsDisplay();
}

void Layer::setMask(std::shared_ptr<Layer> mask) {
    assert(mask.get() != this);
    // The old mask is let go first, so its later changes no longer climb into this tree. Setting
    // the same mask again also works, because its owner is set again below.
    if (mask_) {
        mask_->maskOwner_ = nullptr;
    }
    mask_ = std::move(mask);
    if (mask_) {
        mask_->removeFromSuperlayer();
        mask_->maskOwner_ = this;
    }
    setNeedsDisplay();
}

void Layer::setShadowColor(Color color) {
    changeModel(AnimatableProperty::shadowColor, [&](LayerState& s) { s.shadowColor = color; });
}

void Layer::setShadowOpacity(double opacity) {
    changeModel(AnimatableProperty::shadowOpacity,
                [&](LayerState& s) { s.shadowOpacity = opacity; });
}

void Layer::setShadowRadius(double radius) {
    changeModel(AnimatableProperty::shadowRadius, [&](LayerState& s) { s.shadowRadius = radius; });
}

void Layer::setShadowOffset(base::Size offset) {
    changeModel(AnimatableProperty::shadowOffset, [&](LayerState& s) { s.shadowOffset = offset; });
}

void Layer::setShadowPath(std::optional<Path> path) {
    shadowPath_ = std::move(path);
    setNeedsDisplay();
}

void Layer::setContents(std::shared_ptr<const Image> image) {
    contents_ = std::move(image);
    contentDidChange();
}

void Layer::setContentsGravity(ContentsGravity gravity) {
    contentsGravity_ = gravity;
    contentDidChange();
}

void Layer::setContentsScale(double scale) {
    // Zero, negative and NaN scales all fail the comparison and become 1.
    contentsScale_ = scale > 0 ? scale : 1;
    contentDidChange();
}

void Layer::contentDidChange() {
    ++contentRevision_;
    setNeedsDisplay();
}

// Starts from the model and lets each animation write over it in turn, so a later one works on the
// result of the earlier ones. The time is the animator's frame time, not the clock, so reads
// within one frame agree.
LayerState Layer::presentation() const {
    if (animations_.empty()) {
        return model_;
    }
    const Animator* animator = animator_ != nullptr ? animator_ : Animator::current();
    const double time = animator != nullptr ? animator->frameTime() : 0;
    LayerState state = model_;
    for (const auto& attached : animations_) {
        // Negative when the animation begins after this frame. With a begin of 10.004 and a frame
        // time of 10.000 this is -0.004, raised to 0 only if the animation began on being added;
        // an explicit begin time keeps the negative value.
        double elapsed = time - attached.begin;
        // Added after the last frame: it shows its start until the next frame, not the model.
        if (attached.beginsWhenAdded && elapsed < 0) {
            elapsed = 0;
        }
        attached.animation->apply(elapsed, state);
    }
    return state;
}

void Layer::addAnimation(const Animation& animation, std::string key) {
    Animator* animator = Animator::current();
    if (animator == nullptr) {
        return;
    }
    AttachedAnimation attached;
    attached.key = std::move(key);
    attached.animation = animation.clone();
    attached.beginsWhenAdded = animation.beginTime() == 0;
    attached.begin = attached.beginsWhenAdded ? animator->now() : animation.beginTime();
    // The new animation joins the open groups before the one it replaces releases its own below.
    attached.groups = Transaction::joinOpenGroups();
    if (!attached.key.empty()) {
        auto same = std::find_if(animations_.begin(), animations_.end(),
                                 [&](const auto& a) { return a.key == attached.key; });
        if (same != animations_.end()) {
            // Ended before it is erased, since complete needs its completion and its groups.
            complete(*same, false);
            animations_.erase(same);
        }
    }
    animations_.push_back(std::move(attached));
    if (animator_ == nullptr) {
        animator_ = animator;
    }
    updateAnimatorRegistration();
    setNeedsDisplay();
}

void Layer::removeAnimation(std::string_view key) {
    auto found = std::find_if(animations_.begin(), animations_.end(),
                              [&](const auto& a) { return !key.empty() && a.key == key; });
    if (found == animations_.end()) {
        return;
    }
    complete(*found, false);
    animations_.erase(found);
    updateAnimatorRegistration();
    setNeedsDisplay();
}

void Layer::removeAllAnimations() {
    if (animations_.empty()) {
        return;
    }
    // The list is taken out first, so the layer already has no animations while the old ones are
    // ended. The clear makes that certain, as a moved-from vector has no specified content.
    auto removed = std::move(animations_);
    animations_.clear();
    for (auto& attached : removed) {
        complete(attached, false);
    }
    updateAnimatorRegistration();
    setNeedsDisplay();
}

const Animation* Layer::animation(std::string_view key) const {
    for (const auto& attached : animations_) {
        if (!key.empty() && attached.key == key) {
            return attached.animation.get();
        }
    }
    return nullptr;
}

std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    for (const auto& attached : animations_) {
        if (!attached.key.empty()) {
            keys.push_back(attached.key);
        }
    }
    return keys;
}

// Ends an animation once: the flag makes later calls do nothing, so one that finished and was kept
// is not reported again when it is removed.
void Layer::complete(AttachedAnimation& attached, bool finished) {
    if (attached.completed) {
        return;
    }
    attached.completed = true;
    if (const auto& completion = attached.animation->completion()) {
        if (Animator* animator = animator_ != nullptr ? animator_ : Animator::current()) {
            // The completion is queued rather than called here, so it cannot change animations_
            // while a caller is walking it. The lambda holds its own copy, which outlives the
            // erased animation.
            animator->enqueue([completion, finished] { completion(finished); });
        }
    }
    Transaction::release(attached.groups);
    attached.groups.clear();
}

bool Layer::hasRunningAnimations() const {
    return std::any_of(animations_.begin(), animations_.end(),
                       [](const auto& a) { return !a.completed; });
}

void Layer::advanceAnimations(double now) {
    for (auto& attached : animations_) {
        const double active = attached.animation->activeDuration();
        // An animation with an infinite active duration does not finish here; it has to be removed
        // or replaced.
        if (!attached.completed && std::isfinite(active) && now - attached.begin >= active) {
            complete(attached, true);
        }
    }
    // Those not removed on completion stay attached and go on shaping the presentation, but no
    // longer count as running.
    std::erase_if(animations_, [](const auto& a) {
        return a.completed && a.animation->isRemovedOnCompletion();
    });
    updateAnimatorRegistration();
    // The presentation moved (or just ended): draw again.
    setNeedsDisplay();
}

// Brings the animator's list in line with whether something still runs. Call it after each change
// to animations_ or to a completed flag.
void Layer::updateAnimatorRegistration() {
    const bool running = hasRunningAnimations();
    if (animator_ == nullptr) {
        return;
    }
    auto& layers = animator_->layers_;
    const bool listed = std::find(layers.begin(), layers.end(), this) != layers.end();
    if (running && !listed) {
        animator_->layerDidStartAnimating(*this);
    } else if (!running && listed) {
        animator_->layerDidStopAnimating(*this);
    }
    // While finished animations are kept, the pointer stays, because presentation still takes its
    // frame time from it.
    if (!running && animations_.empty()) {
        animator_ = nullptr;
    }
}

void Layer::addSublayer(std::shared_ptr<Layer> layer) {
    insertSublayer(std::move(layer), sublayers_.size());
}

// The index counts the sublayers after the layer has left its old place. Adding A again to A, B, C
// passes 3, which is clamped to 2 once A is out, and gives B, C, A.
void Layer::insertSublayer(std::shared_ptr<Layer> layer, std::size_t index) {
    assert(layer && layer.get() != this);
    // Keep the layer alive while it moves between superlayers.
    std::shared_ptr<Layer> keep = layer;
    keep->removeFromSuperlayer();
    // A layer is either a sublayer or a mask, so its old owner drops it here; keep holds it alive
    // meanwhile.
    if (keep->maskOwner_ != nullptr) {
        keep->maskOwner_->setMask(nullptr);
    }
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    keep->superlayer_ = this;
    setNeedsDisplay();
}

void Layer::insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer& sibling) {
    std::shared_ptr<Layer> keep = std::move(layer);
    if (keep.get() == &sibling) {
        return;
    }
    // Detached before the search, or the index would be off by one within the same superlayer.
    // Moving A below C in A, B, C leaves B, C, finds C at 1 and gives B, A, C. An unknown sibling
    // yields the end, which is the top.
    keep->removeFromSuperlayer();
    auto found = std::find_if(sublayers_.begin(), sublayers_.end(),
                              [&](const auto& s) { return s.get() == &sibling; });
    const auto index = static_cast<std::size_t>(found - sublayers_.begin());
    insertSublayer(std::move(keep), index);
}

void Layer::insertSublayerAbove(std::shared_ptr<Layer> layer, const Layer& sibling) {
    std::shared_ptr<Layer> keep = std::move(layer);
    if (keep.get() == &sibling) {
        return;
    }
    keep->removeFromSuperlayer();
    auto found = std::find_if(sublayers_.begin(), sublayers_.end(),
                              [&](const auto& s) { return s.get() == &sibling; });
    const auto index = found == sublayers_.end()
                           ? sublayers_.size()
                           : static_cast<std::size_t>(found - sublayers_.begin()) + 1;
    insertSublayer(std::move(keep), index);
}

void Layer::removeFromSuperlayer() {
    // Copied to a local because the member is cleared before the superlayer is told to redraw.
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

// Moves the anchor point to the origin, applies the transform there, then moves it to the
// position. For bounds of 100 by 50 at (0, 0), a centred anchor, no transform and the position
// (60, 45), the point (0, 0) goes to (-50, -25) and then to (10, 20).
Transform3D Layer::toSuperlayer() const {
    const base::Rect& b = model_.bounds;
    const double ax = b.origin.x + model_.anchorPoint.x * b.size.width;
    const double ay = b.origin.y + model_.anchorPoint.y * b.size.height;
    const Transform3D fromAnchor = Transform3D::makeTranslation(-ax, -ay);
    const Transform3D toPosition =
        Transform3D::makeTranslation(model_.position.x, model_.position.y);
    return Transform3D::concat(Transform3D::concat(fromAnchor, model_.transform), toPosition);
}

Transform3D Layer::toRootSpace() const {
    Transform3D result;
    // Each superlayer's transform is appended after those below it, so a point passes from the
    // innermost layer outwards.
    for (const Layer* layer = this; layer != nullptr; layer = layer->superlayer_) {
        result = Transform3D::concat(result, layer->toSuperlayer());
    }
    return result;
}

base::Point Layer::convertPoint(base::Point point, const Layer* to) const {
    const base::Point root = toRootSpace().apply(point);
    if (to == nullptr) {
        return root;
    }
    const auto inverse = to->toRootSpace().inverted();
    // A transform that cannot be inverted, such as a scale to 0, has no way back, so the point
    // stays in root space.
    return inverse ? inverse->apply(root) : root;
}

base::Point Layer::convertPointFrom(base::Point point, const Layer* from) const {
    const base::Point root = from != nullptr ? from->toRootSpace().apply(point) : point;
    const auto inverse = toRootSpace().inverted();
    return inverse ? inverse->apply(root) : root;
}

// Converts the four corners and returns the upright box around them, so a rotated rectangle grows:
// a 10 by 10 square turned by 45 degrees comes back about 14.1 on each side.
base::Rect Layer::convertRect(base::Rect rect, const Layer* to) const {
    const base::Rect r = rect.standardized();
    const base::Point corners[] = {
        {r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.minX(), r.maxY()}, {r.maxX(), r.maxY()}};
    // Starts out empty rather than as a zero rectangle, which would pull the point (0, 0) into the
    // box.
    std::optional<base::Rect> result;
    for (const base::Point corner : corners) {
        const base::Rect point{convertPoint(corner, to), {}};
        result = result ? result->united(point) : point;
    }
    return *result;
}

// A mask has no superlayer, so the climb goes on through the layer it masks. Only the observer of
// the topmost layer is called; observers set further down stay silent.
void Layer::setNeedsDisplay() {
    Layer* root = this;
    while (true) {
        if (root->superlayer_ != nullptr) {
            root = root->superlayer_;
        } else if (root->maskOwner_ != nullptr) {
            root = root->maskOwner_;
        } else {
            break;
        }
    }
    if (root->displayObserver_) {
        root->displayObserver_();
    }
}

void Layer::setDisplayObserver(std::function<void()> observer) {
    displayObserver_ = std::move(observer);
}

void Layer::markTreePresentedForTesting() {
    presented_ = true;
    if (mask_) {
        mask_->markTreePresentedForTesting();
    }
    for (const auto& sublayer : sublayers_) {
        sublayer->markTreePresentedForTesting();
    }
}

} // namespace velmora::ui
