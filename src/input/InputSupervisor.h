#pragma once

#include "base/WeakPtr.h"
#include "core/model/PreferencesDocument.h"
#include "input/GestureInputProvider.h"

#include <memory>

namespace velmora::input {

// Starts and stops one gesture provider by the pinch switch and forwards its samples to
// `onSample`. It never reports failures: the provider's readiness records why input is not
// running. Main thread only.
class InputSupervisor {
public:
    // A stopped supervisor over `provider` (not null).
    InputSupervisor(std::shared_ptr<GestureInputProvider> provider,
                    GestureInputProvider::SampleHandler onSample);

    InputSupervisor(const InputSupervisor&) = delete;
    InputSupervisor& operator=(const InputSupervisor&) = delete;

    // Starts the provider when the pinch entry is on and it is not running; stops it when the
    // entry is off and it is running. A failed start leaves it stopped, to be tried again.
    void apply(const core::PreferencesDocument& preferences);
    // Stops the provider when it is running.
    void stop();

    // Whether the last start succeeded and no stop followed.
    bool isRunning() const { return isRunning_; }
    // The provider, for its readiness and diagnostics.
    GestureInputProvider& provider() const { return *provider_; }

    // Receives every sample of the provider; read at each sample, so it may be replaced while
    // the provider runs.
    GestureInputProvider::SampleHandler onSample = {};

private:
    std::shared_ptr<GestureInputProvider> provider_; // shared with the runtime
    bool isRunning_ = false;
    base::WeakPtrFactory<InputSupervisor> weakFactory_{this};
};

} // namespace velmora::input
