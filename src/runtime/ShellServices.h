#pragma once

#include "base/SystemError.h"
#include "runtime/LoginItemStatus.h"

#include <optional>
#include <string>

namespace velmora::runtime {

// The small services that tie the product into the desktop: the login item, the application's
// icon in the dock, and starting the product again. They keep no state of their own beyond a
// requested relaunch, run synchronously on the main thread and report in values or short
// texts, which the runtime and the product shell turn into lines and messages. The live form
// is LiveShellServices; tests stand in their own.
class ShellServices {
public:
    virtual ~ShellServices() = default;

    // The login item's status now.
    virtual LoginItemStatus loginItemStatus() const = 0;
    // Registers the login item; throws (a SystemError) when it could not.
    virtual void registerLoginItem() = 0;

    // Whether the application's icon is where docks and menus take it from.
    virtual bool isDockPinned() const = 0;
    // Puts it there; nothing on success (also when it was there), else why not.
    virtual std::optional<std::string> addToDock() = 0;

    // Asks for the product to start again once this run has shut down; throws (a
    // SystemError) when it could not start again, and then nothing is asked for.
    virtual void relaunch() = 0;
    // The last step of the shutdown: starts the product again when relaunch() was asked for,
    // replacing this process, and answers only when that failed, with why. Nothing when no
    // relaunch was asked for.
    virtual std::optional<base::SystemError> relaunchIfRequested() = 0;

protected:
    ShellServices() = default;
    ShellServices(const ShellServices&) = default;
    ShellServices& operator=(const ShellServices&) = default;
};

} // namespace velmora::runtime
