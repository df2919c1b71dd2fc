/*
 * Registers the login item through two callables handed in by the caller and turns the system's
 * status into a word for the log. The outcome carries either that word or the reason for a
 * failure.
 */
#include "runtime/LoginItemService.h"

#include "runtime/ErrorDescription.h"

#include <exception>

namespace velmora::runtime {

std::string LoginItemService::describe(LoginItemStatus status) {
    switch (status) {
    case LoginItemStatus::notRegistered:
        return "notRegistered";
    case LoginItemStatus::enabled:
        return "enabled";
    case LoginItemStatus::requiresApproval:
        return "requiresApproval";
    case LoginItemStatus::notFound:
        return "notFound";
    }
    // Reached by a code without an enumerator: 7 gives "unknown(7)".
    return "unknown(" + std::to_string(static_cast<int>(status)) + ")";
}

LoginItemService::Outcome
LoginItemService::registerIfNeeded(bool alreadyRegistered,
                                   const std::function<LoginItemStatus()>& status,
                                   const std::function<void()>& registerItem) {
    if (alreadyRegistered) {
        return {false, describe(status())};
    }
    try {
        registerItem();
    } catch (...) {
        // registeredNow stays false, so a caller that remembers registrations by it does not
        // record this one.
        return {false, "register failed: " + userFacingErrorDescription(std::current_exception())};
    }
    return {true, describe(status())};
}

} // namespace velmora::runtime
