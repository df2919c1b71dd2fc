/*
 * Subscribes once to the window server's notice of lost activity and passes it to the handler that
 * start() and stop() swap in a shared slot, held weakly by the subscription.
 */
#include "runtime/ApplicationResignation.h"

#include "platform/ui/WindowServer.h"

namespace velmora::runtime {

ApplicationResignation::ApplicationResignation(ui::WindowServer& windowServer)
    : handler_(std::make_shared<Handler>()) {
    windowServer.onApplicationResignedActive.add(
        [handler = std::weak_ptr<Handler>(handler_)] {
            const std::shared_ptr<Handler> current = handler.lock();
            if (current && *current) {
                // Called through a copy, because the handler may itself call stop() or start() and
                // replace the slot.
                const Handler call = *current;
                call(input::LifecycleEvent::resignedActive());
            }
        });
}

ApplicationResignation::~ApplicationResignation() = default;

void ApplicationResignation::start(Handler handler) {
    *handler_ = std::move(handler);
}

void ApplicationResignation::stop() {
    *handler_ = nullptr;
}

} // namespace velmora::runtime
