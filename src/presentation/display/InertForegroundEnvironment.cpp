/*
 * Answers that nothing is in front and refuses every activation request, holding no state beyond
 * the given process identifier.
 */
#include "presentation/display/InertForegroundEnvironment.h"

namespace velmora::presentation {

InertForegroundEnvironment::InertForegroundEnvironment(std::int32_t ownPID) : ownPID_(ownPID) {}

std::optional<ForegroundContext::Application> InertForegroundEnvironment::frontmost() {
    return std::nullopt;
}

bool InertForegroundEnvironment::isActive() {
    return false;
}

bool InertForegroundEnvironment::requestActivation(const ForegroundContext::Application&) {
    return false;
}

ForegroundContext::Environment::Cancel
InertForegroundEnvironment::observeActivation(ActivationHandler) {
    // A callable closure, not an empty one: isStarted() tests the stored cancel closure as a bool,
    // so an empty one would look unstarted.
    return [] {};
}

void InertForegroundEnvironment::writeSystemLog(std::string_view) {}

} // namespace velmora::presentation
