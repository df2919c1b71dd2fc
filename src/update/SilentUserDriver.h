#pragma once

#include "update/UserDriver.h"

#include <functional>
#include <string>

namespace velmora::update {

// The user driver that shows nothing: every request is answered at once, so the updater never
// puts up anything of its own; what the user sees of updating comes from the update service.
class SilentUserDriver final : public UserDriver {
public:
    SilentUserDriver() = default;
    SilentUserDriver(const SilentUserDriver&) = delete;
    SilentUserDriver& operator=(const SilentUserDriver&) = delete;

    // Where the driver's lines go; until set they are dropped.
    void setLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }

    // Replies at once: automatic checks on.
    void showUpdatePermissionRequest(std::function<void(UpdatePermission)> reply) override;
    // Logs the offer and replies "dismiss", which leaves the install to the owner.
    void showUpdateFound(const UpdateItem& item, UpdateStage stage,
                         std::function<void(UpdateChoice)> reply) override;
    // Logs the error and acknowledges it.
    void showUpdaterError(const UpdateError& error, std::function<void()> acknowledgement) override;

private:
    void write(const std::string& line) const;

    std::function<void(const std::string&)> log_ = {};
};

} // namespace velmora::update
