/*
 * Answers each request of an updater at once, without showing anything, and writes offers and
 * errors to the log function if there is one. Replies run inside the call, so the updater's
 * callbacks have finished when it returns.
 */
#include "update/SilentUserDriver.h"

#include "update/UpdateFramework.h"

#include <cctype>

namespace velmora::update {
namespace {

std::string lowerCaseFrameworkName() {
    std::string name(kUpdateFrameworkName);
    for (char& c : name) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

} // namespace

void SilentUserDriver::showUpdatePermissionRequest(std::function<void(UpdatePermission)> reply) {
    reply(UpdatePermission{.automaticChecks = true});
}

void SilentUserDriver::showUpdateFound(const UpdateItem& item, UpdateStage stage,
                                       std::function<void(UpdateChoice)> reply) {
    write(lowerCaseFrameworkName() + " asked to show " + item.version + " (stage " +
          std::to_string(static_cast<int>(stage)) + "); dismissed");
    // FeedUpdater takes this as leaving the install to its delegate, not as rejecting the update.
    reply(UpdateChoice::dismiss);
}

void SilentUserDriver::showUpdaterError(const UpdateError& error,
                                        std::function<void()> acknowledgement) {
    write(lowerCaseFrameworkName() + " error: " + error.description());
    // Lets FeedUpdater close a failed check immediately; its cycle would otherwise stay open.
    acknowledgement();
}

void SilentUserDriver::write(const std::string& line) const {
    if (log_) {
        log_(line);
    }
}

} // namespace velmora::update
