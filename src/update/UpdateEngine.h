#pragma once

#include "update/UpdateEngineEvent.h"
#include "update/Updater.h"

#include <functional>

namespace velmora::update {

// What the update service needs of an update engine. Main thread only.
class UpdateEngine {
public:
    using EventHandler = std::function<void(const UpdateEngineEvent&)>;

    virtual ~UpdateEngine() = default;

    // Installs the handler that hears every event; events are dropped while none is set.
    virtual void setOnEvent(EventHandler handler) = 0;
    // The engine's updater; null when it could not be set up.
    virtual Updater* updater() = 0;
    // Installs the ready update and relaunches at once; empty until an update is ready.
    virtual std::function<void()> immediateInstall() const = 0;
};

} // namespace velmora::update
