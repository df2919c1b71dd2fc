/*
 * Registers a link with the animator current on the thread and passes each frame on to the
 * callback. animator_ doubles as the running flag, so repeated starts or stops do nothing.
 */
#include "platform/ui/DisplayLink.h"

#include "platform/ui/Animator.h"

#include <utility>

namespace velmora::ui {

DisplayLink::DisplayLink(Callback callback) : callback_(std::move(callback)) {}

DisplayLink::~DisplayLink() {
    stop();
}

void DisplayLink::start() {
    if (animator_ != nullptr) {
        return;
    }
    animator_ = Animator::current();
    if (animator_ != nullptr) {
        animator_->addRunningLink(*this);
    }
}

void DisplayLink::stop() {
    if (animator_ != nullptr) {
        animator_->removeRunningLink(*this);
        animator_ = nullptr;
    }
}

// The times are stored first so that the callback reads this frame's; no member is touched after
// the call.
void DisplayLink::fire(double now, double interval) {
    timestamp_ = now;
    targetTimestamp_ = now + interval;
    // Copy: the callback may stop the link or replace its own owner.
    auto callback = callback_;
    if (callback) {
        callback(*this);
    }
}

} // namespace velmora::ui
