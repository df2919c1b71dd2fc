#include "input/InputSupervisor.h"

#include "core/model/LauncherError.h"

#include <cassert>

namespace velmora::input {

InputSupervisor::InputSupervisor(std::shared_ptr<GestureInputProvider> provider,
                                 GestureInputProvider::SampleHandler onSample)
    : onSample(std::move(onSample)), provider_(std::move(provider)) {
    assert(provider_ != nullptr);
}

void InputSupervisor::apply(const core::PreferencesDocument& preferences) {
    if (!preferences.entries.pinch) {
        stop();
        return;
    }
    if (isRunning_) {
        return;
    }
    try {
        provider_->start([weak = weakFactory_.weak()](const GestureSample& sample) {
            InputSupervisor* self = weak.get();
            if (self == nullptr || !self->onSample) {
                return;
            }
            // A copy, so that a handler replacing onSample does not destroy itself mid-call.
            const auto handler = self->onSample;
            handler(sample);
        });
        isRunning_ = true;
    } catch (const core::LauncherError&) {
        // The provider has put the cause into its readiness; the next apply tries again.
        isRunning_ = false;
    }
}

void InputSupervisor::stop() {
    if (!isRunning_) {
        return;
    }
    provider_->stop();
    isRunning_ = false;
}

} // namespace velmora::input
