#pragma once

namespace velmora::runtime {

// The state of the login item as the system reports it. The values are those of the system's
// own status codes, so a code this program does not know stays distinguishable.
enum class LoginItemStatus : int {
    notRegistered = 0,    // nothing starts at login
    enabled = 1,          // this program starts at login
    requiresApproval = 2, // registered, waiting for the user to allow it
    notFound = 3,         // an item is there, but it does not start this program
};

} // namespace velmora::runtime
