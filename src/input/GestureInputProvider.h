#pragma once

#include "input/GestureSample.h"
#include "input/InputReadiness.h"

#include <functional>
#include <string_view>

namespace velmora::input {

// Anything that can start and stop delivering pinch samples and say what it can observe.
// Main thread only.
class GestureInputProvider {
public:
    using SampleHandler = std::function<void(const GestureSample&)>;

    virtual ~GestureInputProvider() = default;

    // The provider's name in diagnostics: a fixed text.
    virtual std::string_view providerName() const = 0;
    // What the provider can observe now.
    virtual InputReadiness readiness() const = 0;
    // How many times the provider has asked the system to offer its permission prompt.
    virtual int permissionRequestCount() const = 0;
    // Starts delivering samples to `onSample` on the main thread; throws core::LauncherError
    // when it cannot.
    virtual void start(SampleHandler onSample) = 0;
    // Stops delivering; nothing when there is nothing to stop.
    virtual void stop() = 0;
};

} // namespace velmora::input
