#pragma once

#include "input/lifecycle/LifecycleEventSource.h"

#include <memory>

namespace velmora::ui {
class WindowServer;
}

namespace velmora::runtime {

// Raises `resignedActive` each time this application stops being the active one, as the
// window server tells it. Main thread.
class ApplicationResignation final : public input::LifecycleEventSource {
public:
    // A source over `windowServer`, which outlives it.
    explicit ApplicationResignation(ui::WindowServer& windowServer);
    ~ApplicationResignation() override;

    void start(Handler handler) override;
    void stop() override;

private:
    // Shared with the handler the window server keeps, which outlives every start.
    std::shared_ptr<Handler> handler_;
};

} // namespace velmora::runtime
