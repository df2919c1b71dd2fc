/*
 * Turns a stop token's state into an exception for polling code or a registered callback for
 * waiting code.
 */
#include "base/Cancellation.h"

namespace velmora::base {

void CancellationToken::throwIfCancelled() const {
    if (isCancelled()) {
        throw CancelledError();
    }
}

CancellationRegistration CancellationToken::onCancel(std::function<void()> callback) const {
    if (!canBeCancelled()) {
        return {};
    }
    // std::stop_callback cannot be moved, so it lives on the heap and the registration moves its
    // pointer.
    return CancellationRegistration(
        std::make_unique<CancellationRegistration::Callback>(token_, std::move(callback)));
}

} // namespace velmora::base
