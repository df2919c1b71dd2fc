#pragma once

#include "update/UpdateError.h"
#include "update/UpdateItem.h"

#include <functional>
#include <optional>
#include <string>

namespace velmora::update {

// Decisions and news the feed updater hands its owner, always on the main thread.
class UpdaterDelegate {
public:
    virtual ~UpdaterDelegate() = default;

    // Whether to ask the user before checking automatically.
    virtual bool shouldPromptForPermissionToCheckAutomatically() = 0;
    // A check found `item`, newer than the running version and runnable here.
    virtual void didFindValidUpdate(const UpdateItem& item) = 0;
    // A check found nothing to install; `error` is the no-update-found error with its reason.
    virtual void didNotFindUpdate(const UpdateError& error) = 0;
    // The archive of `item` is about to be fetched from `url`.
    virtual void willDownloadUpdate(const UpdateItem& item, const std::string& url) = 0;
    // The archive of `item` arrived whole; it is verified and unpacked next.
    virtual void didDownloadUpdate(const UpdateItem& item) = 0;
    // The archive of `item` could not be fetched whole.
    virtual void failedToDownloadUpdate(const UpdateItem& item, const UpdateError& error) = 0;
    // The session stopped on `error`.
    virtual void didAbortWithError(const UpdateError& error) = 0;
    // A check session ended, with the error that ended it, if any.
    virtual void didFinishUpdateCycle(const std::optional<UpdateError>& error) = 0;
    // `item` is verified and unpacked; `immediateInstall` installs it and relaunches at once.
    // Answers whether the owner takes care of installing it.
    virtual bool willInstallUpdateOnQuit(const UpdateItem& item,
                                         std::function<void()> immediateInstall) = 0;
    // The new version is in place and the program is about to be relaunched.
    virtual void willRelaunchApplication() = 0;
};

} // namespace velmora::update
