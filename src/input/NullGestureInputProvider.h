#pragma once

#include "input/GestureInputProvider.h"

#include <string>

namespace velmora::input {

// A provider that never delivers anything and says why.
class NullGestureInputProvider final : public GestureInputProvider {
public:
    // A provider whose readiness is `unavailable` with `reason`, for good.
    explicit NullGestureInputProvider(std::string reason);

    NullGestureInputProvider(const NullGestureInputProvider&) = delete;
    NullGestureInputProvider& operator=(const NullGestureInputProvider&) = delete;

    // "NullGestureInputProvider".
    std::string_view providerName() const override { return "NullGestureInputProvider"; }
    InputReadiness readiness() const override { return readiness_; }
    // Always 0: this provider asks for nothing.
    int permissionRequestCount() const override { return 0; }
    // Counts the start; never fails and never calls `onSample`.
    void start(SampleHandler onSample) override;
    // Nothing.
    void stop() override {}

    // How many times start() was called.
    int startCount() const { return startCount_; }

private:
    InputReadiness readiness_;
    int startCount_ = 0;
};

} // namespace velmora::input
