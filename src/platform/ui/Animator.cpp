/*
 * Drives everything that moves on one thread from a single step. Links and layers register while
 * they have work, and each registration or queued callback asks the backend for frames. A step
 * settles the frame time first, then serves links, layers and queued callbacks, so a callback
 * queued by either of the first two still runs in the same step. The lists hold bare pointers, so
 * their entries must leave before they are destroyed.
 */
#include "platform/ui/Animator.h"

#include "platform/ui/DisplayLink.h"
#include "platform/ui/Layer.h"

#include <algorithm>
#include <utility>

namespace velmora::ui {
namespace {

thread_local Animator* currentAnimator = nullptr;

// Keeps the order of the rest and does nothing when the value is absent, so a repeated removal is
// harmless.
template <typename T> void eraseValue(std::vector<T*>& list, T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

} // namespace

Animator::Animator(const MediaClock& clock)
    : clock_(clock), frameTime_(clock.now()), previous_(currentAnimator) {
    currentAnimator = this;
}

Animator::~Animator() {
    // Layers and links can outlive the animator; clearing their back pointers keeps them from
    // calling into it afterwards.
    for (Layer* layer : layers_) {
        layer->animator_ = nullptr;
    }
    for (DisplayLink* link : links_) {
        link->animator_ = nullptr;
    }
    if (currentAnimator == this) {
        currentAnimator = previous_;
    }
}

Animator* Animator::current() {
    return currentAnimator;
}

void Animator::step(double now) {
    frameTime_ = std::max(frameTime_, now);
    // Copies: callbacks may start and stop links and animations.
    const std::vector<DisplayLink*> links = links_;
    for (DisplayLink* link : links) {
        // An earlier callback may have stopped or destroyed this link, so its pointer is looked up
        // in the live list before it is used. Links started during the loop wait for the next
        // step.
        if (std::find(links_.begin(), links_.end(), link) != links_.end()) {
            link->fire(frameTime_, frameInterval_);
        }
    }
    const std::vector<Layer*> layers = layers_;
    for (Layer* layer : layers) {
        if (std::find(layers_.begin(), layers_.end(), layer) != layers_.end()) {
            layer->advanceAnimations(frameTime_);
        }
    }
    std::vector<std::function<void()>> due;
    // Emptying the queue first means that a callback which enqueues another neither disturbs this
    // loop nor runs the new one until the next step.
    due.swap(pending_);
    for (auto& callback : due) {
        callback();
    }
}

bool Animator::needsFrames() const {
    return !layers_.empty() || !links_.empty() || !pending_.empty();
}

void Animator::setFrameRequestHandler(std::function<void()> handler) {
    frameRequestHandler_ = std::move(handler);
}

void Animator::setFrameInterval(double interval) {
    if (interval > 0) {
        frameInterval_ = interval;
    }
}

void Animator::addRunningLink(DisplayLink& link) {
    // There is no check for duplicates: a link listed twice would fire twice in each step.
    links_.push_back(&link);
    requestFrames();
}

void Animator::removeRunningLink(DisplayLink& link) {
    eraseValue(links_, &link);
}

void Animator::layerDidStartAnimating(Layer& layer) {
    layers_.push_back(&layer);
    requestFrames();
}

void Animator::layerDidStopAnimating(Layer& layer) {
    eraseValue(layers_, &layer);
}

void Animator::enqueue(std::function<void()> callback) {
    pending_.push_back(std::move(callback));
    requestFrames();
}

void Animator::requestFrames() {
    if (frameRequestHandler_) {
        frameRequestHandler_();
    }
}

} // namespace velmora::ui
