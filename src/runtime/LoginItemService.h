#pragma once

#include "runtime/LoginItemStatus.h"

#include <functional>
#include <string>

namespace velmora::runtime {

// Registers the login item once per preferences document. No state; main thread.
struct LoginItemService {
    LoginItemService() = delete;

    // What registerIfNeeded did.
    struct Outcome {
        bool registeredNow = false; // this call registered the login item
        std::string status = {};    // the status afterwards, or why registering failed

        friend bool operator==(const Outcome&, const Outcome&) = default;
    };

    // The status as a diagnostics word: "notRegistered", "enabled", "requiresApproval",
    // "notFound", or "unknown(<code>)" for any other code.
    static std::string describe(LoginItemStatus status);

    // When `alreadyRegistered`, only reports `status()`; otherwise calls `registerItem()` and
    // reports the status read after it, or "register failed: " and the error's description
    // when it threw. Never throws.
    static Outcome registerIfNeeded(bool alreadyRegistered,
                                    const std::function<LoginItemStatus()>& status,
                                    const std::function<void()>& registerItem);
};

} // namespace velmora::runtime
