#pragma once

#include "update/UpdateError.h"
#include "update/UpdateItem.h"

#include <functional>

namespace velmora::update {

// How far an offered update has come.
enum class UpdateStage {
    notDownloaded = 0,
    downloaded = 1, // verified and unpacked, ready to install
    installing = 2,
};

// What the user chose for an offered update.
enum class UpdateChoice {
    install, // now, relaunching
    dismiss, // later: the owner is offered the install instead
};

// The answer to the question whether to check automatically.
struct UpdatePermission {
    bool automaticChecks = true;
};

// Whatever would show the updater's state to the user. Each request is answered through its
// reply or acknowledgement, which the updater waits for. Main thread only.
class UserDriver {
public:
    virtual ~UserDriver() = default;

    // May the updater check automatically?
    virtual void showUpdatePermissionRequest(std::function<void(UpdatePermission)> reply) = 0;
    // `item` is available at `stage`; install it now or later?
    virtual void showUpdateFound(const UpdateItem& item, UpdateStage stage,
                                 std::function<void(UpdateChoice)> reply) = 0;
    // The session failed with `error`.
    virtual void showUpdaterError(const UpdateError& error,
                                  std::function<void()> acknowledgement) = 0;
};

} // namespace velmora::update
