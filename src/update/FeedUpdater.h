#pragma once

#include "base/Scheduler.h"
#include "base/Task.h"
#include "base/WeakPtr.h"
#include "update/Ed25519PublicKey.h"
#include "update/SoftwareVersion.h"
#include "update/StagedUpdate.h"
#include "update/UpdateBundle.h"
#include "update/Updater.h"
#include "update/UpdaterDelegate.h"
#include "update/UpdaterEnvironment.h"
#include "update/Url.h"
#include "update/UserDriver.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace velmora::update {

// Velmora's own update engine. A check reads the signed feed, picks the newest release newer
// than the running one that runs here, downloads its archive into a private folder (never more
// than the feed's length), verifies its Ed25519 signature before unpacking it beside the
// installed bundle, and offers it through the user driver; the delegate is then handed the
// install, which swaps the bundle folders atomically and relaunches. Network and file work
// runs on the network executor; the delegate and the driver are told on the main thread.
class FeedUpdater final : public Updater {
public:
    // An updater of `bundle` telling `driver` and `delegate` (both must outlive it).
    FeedUpdater(UpdateBundle bundle, UserDriver& driver, UpdaterDelegate& delegate,
                UpdaterEnvironment environment);
    // Cancels the session in flight. A verified update on offer that no install has taken is
    // swapped in now, without a relaunch.
    ~FeedUpdater() override;
    FeedUpdater(const FeedUpdater&) = delete;
    FeedUpdater& operator=(const FeedUpdater&) = delete;

    // Checks the bundle (an https feed, an Ed25519 key, a version number, the program inside
    // its bundle folder) and schedules the checks: the first after `firstCheckDelay`, then every
    // `checkInterval`. Throws UpdateError (invalidConfiguration). A second call does nothing.
    void startUpdater() override;
    bool sessionInProgress() const override { return checking_ || installing_; }
    void checkForUpdatesInBackground() override;

private:
    struct Check;

    static base::Task<void> checkSession(base::WeakPtr<FeedUpdater> self);
    static base::Task<void> installSession(base::WeakPtr<FeedUpdater> self,
                                           std::shared_ptr<const StagedUpdate> staged);
    static bool abandoned(const base::WeakPtr<FeedUpdater>& self);

    void scheduleCheck(double delay);
    void fail(const UpdateError& error);
    void offer(const UpdateItem& item);
    void finishCheck(const std::optional<UpdateError>& error);
    void installNow();
    std::string userAgent() const;

    UpdateBundle bundle_ = {};
    UserDriver& driver_;
    UpdaterDelegate& delegate_;
    UpdaterEnvironment environment_ = {};
    // Known once started:
    std::optional<Url> feed_ = std::nullopt;
    std::optional<Ed25519PublicKey> key_ = std::nullopt;
    std::optional<SoftwareVersion> running_ = std::nullopt;
    std::filesystem::path bundleFolder_ = {};       // canonical
    std::filesystem::path executableInBundle_ = {}; // relative to it
    bool started_ = false;
    bool checking_ = false;
    bool installing_ = false;
    base::TimerHandle checkTimer_ = {};
    base::TaskHandle<void> checkTask_ = {};
    base::TaskHandle<void> installTask_ = {};
    std::shared_ptr<const StagedUpdate> staged_ = nullptr; // the verified update on offer
    base::WeakPtrFactory<FeedUpdater> weakFactory_{this};
};

} // namespace velmora::update
