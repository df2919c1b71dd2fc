#pragma once

#include <string>

namespace velmora::input {

// The one answer to "may this process observe the user's trackpad input?", asked by the gesture
// adapter, the input lifecycle and the status texts alike.
class PermissionProbe {
public:
    virtual ~PermissionProbe() = default;

    // Whether the permission is granted now; cheap enough to ask on every use.
    virtual bool isGranted() const = 0;
    // Asks the system to offer the permission to the user where it has a prompt for it;
    // answers whether it is granted now.
    virtual bool request() = 0;
    // One short English sentence saying what grants the permission on this system.
    virtual std::string requirement() const = 0;
};

} // namespace velmora::input
