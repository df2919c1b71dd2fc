#pragma once

#include "update/FeedUpdater.h"
#include "update/SilentUserDriver.h"
#include "update/UpdateBundle.h"
#include "update/UpdateEngine.h"
#include "update/UpdaterDelegate.h"
#include "update/UpdaterEnvironment.h"

#include <functional>
#include <memory>
#include <string>

namespace velmora::update {

// The update service's engine over the feed updater: it owns the updater with a silent user
// driver, is the updater's delegate, and turns what the updater tells it into
// `UpdateEngineEvent`s. Main thread only.
class FeedUpdateEngine final : public UpdateEngine, public UpdaterDelegate {
public:
    // An engine updating `bundle` in `environment`; `log` receives the driver's lines. The
    // updater is created here and started by the update service.
    FeedUpdateEngine(UpdateBundle bundle, UpdaterEnvironment environment,
                     std::function<void(const std::string&)> log);
    FeedUpdateEngine(const FeedUpdateEngine&) = delete;
    FeedUpdateEngine& operator=(const FeedUpdateEngine&) = delete;

    void setOnEvent(EventHandler handler) override { onEvent_ = std::move(handler); }
    Updater* updater() override { return updater_.get(); }
    std::function<void()> immediateInstall() const override { return immediateInstall_; }

    // The reason text of a no-update-found error, from the number in its user information.
    static std::string noUpdateReason(const UpdateError& error);

    // Answers no: checking automatically needs no permission.
    bool shouldPromptForPermissionToCheckAutomatically() override { return false; }
    void didFindValidUpdate(const UpdateItem& item) override;
    void didNotFindUpdate(const UpdateError& error) override;
    void willDownloadUpdate(const UpdateItem& item, const std::string& url) override;
    void didDownloadUpdate(const UpdateItem& item) override;
    void failedToDownloadUpdate(const UpdateItem& item, const UpdateError& error) override;
    void didAbortWithError(const UpdateError& error) override;
    void didFinishUpdateCycle(const std::optional<UpdateError>& error) override;
    // Keeps `immediateInstall`, reports the update ready and answers yes.
    bool willInstallUpdateOnQuit(const UpdateItem& item,
                                 std::function<void()> immediateInstall) override;
    void willRelaunchApplication() override;

private:
    void send(const UpdateEngineEvent& event) const;

    EventHandler onEvent_ = {};
    SilentUserDriver driver_;                        // before the updater, which uses it
    std::unique_ptr<FeedUpdater> updater_ = nullptr; // created in the constructor
    std::function<void()> immediateInstall_ = {};    // from the last will-install-on-quit
};

} // namespace velmora::update
