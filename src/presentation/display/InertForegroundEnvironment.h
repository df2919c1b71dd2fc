#pragma once

#include "presentation/display/ForegroundContext.h"

namespace velmora::presentation {

// An environment that answers nothing and observes nothing: for runs where the front is not
// ours to manage (a test host, or a desktop with no window system).
class InertForegroundEnvironment final : public ForegroundContext::Environment {
public:
    // An environment for the process `ownPID`.
    explicit InertForegroundEnvironment(std::int32_t ownPID);

    // The identifier given at construction.
    std::int32_t ownPID() const override { return ownPID_; }
    // Always none.
    std::optional<ForegroundContext::Application> frontmost() override;
    // Always false.
    bool isActive() override;
    // Always false.
    bool requestActivation(const ForegroundContext::Application& application) override;
    // Never calls `handler`; cancelling does nothing.
    Cancel observeActivation(ActivationHandler handler) override;
    // Drops the line.
    void writeSystemLog(std::string_view line) override;

private:
    std::int32_t ownPID_ = 0;
};

} // namespace velmora::presentation
