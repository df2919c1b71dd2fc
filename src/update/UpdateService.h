#pragma once

#include "base/Clock.h"
#include "base/Executor.h"
#include "base/Scheduler.h"
#include "base/Task.h"
#include "base/WeakPtr.h"
#include "storage/UserDefaults.h"
#include "update/ManualUpdateResult.h"
#include "update/UpdateActivity.h"
#include "update/UpdateConfiguration.h"
#include "update/UpdateEngine.h"
#include "update/UpdateError.h"
#include "update/UpdateRelaunchMarker.h"
#include "update/UpdatedNotice.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::update {

// Decides how the application updates itself, over an update engine: updating runs only when
// the build names a feed and a key and this account can replace the installation; a manual
// check waits for the engine's answer (at most `manualTimeout`); a downloaded update is held
// until the launcher is hidden, idle and no panel shows, and a timer retries the install; a
// user-defaults marker lets the relaunched process know that an update started it. One per
// process; main thread only.
class UpdateService {
public:
    // What the service is built from.
    struct Params {
        std::string currentVersion = "?";                               // the running version
        UpdateConfiguration configuration = {};                         // from the bundle's entries
        std::function<std::unique_ptr<UpdateEngine>()> makeEngine = {}; // on first start
        std::function<bool()> isLocationWritable = {};                  // may we replace it
        std::function<void(const std::string&)> log = {};               // diagnostic lines
        double manualTimeout = 60;                                      // seconds
    };

    // Seconds between retries of a held install.
    static constexpr double retryInterval = 600;

    // A service over `defaults` (the relaunch marker and the updated notice live there), whose
    // timers run on `scheduler` and whose waiting checks resume on their own executors. Reads
    // the updated notice: the same version as the running one starts the activity as
    // `updated`, another version is removed. All references must outlive the service.
    UpdateService(Params params, storage::UserDefaults& defaults, base::Scheduler& scheduler,
                  const base::WallClock& wallClock);
    // Answers checks still waiting with "quitting".
    ~UpdateService();
    UpdateService(const UpdateService&) = delete;
    UpdateService& operator=(const UpdateService&) = delete;

    // Switches updating on; answers whether an engine runs. Safe to call again.
    bool start();
    // One manual check: waits for the engine's answer, publishes it as the activity and
    // answers it.
    base::Task<ManualUpdateResult> checkNow();
    // Installs the held update now if the launcher is hidden, no interaction is in progress
    // and no panel is visible; `trigger` names the occasion in the log ("ready", "timer",
    // "hidden").
    void installIfAllowed(const std::string& trigger);
    // The settings panel closed: an `updated` activity ends (its notice entry is removed).
    void settingsClosed();
    // This process was started by an update's relaunch: keeps the notice and shows `updated`.
    void noteRelaunchedAfterUpdate();
    // Ends the retry timer and answers every waiting check with "quitting".
    void shutdown();

    // The error as "<domain> <code>: <description>".
    static std::string describe(const UpdateError& error);
    // The result as "upToDate(…)", "updating(…)" or "unavailable(…)".
    static std::string describe(const ManualUpdateResult& result);

    // The predicates of the install gate; until set: hidden, no interaction, no panel.
    void setLauncherHidden(std::function<bool()> predicate);
    void setInteractionInProgress(std::function<bool()> predicate);
    void setPanelVisible(std::function<bool()> predicate);
    // Told when an earlier `updating` answer turned out wrong.
    void setOnManualResultRevised(std::function<void(const ManualUpdateResult&)> handler);
    // Told after every change of the activity.
    void setOnActivityChanged(std::function<void()> handler);

    // The published state.
    const UpdateActivity& activity() const { return activity_; }
    const std::string& currentVersion() const { return currentVersion_; }
    const UpdateConfiguration& configuration() const { return configuration_; }

private:
    class PendingCheck;
    class PendingCheckAwaiter;

    static base::Task<ManualUpdateResult> manualCheck(base::WeakPtr<UpdateService> service);

    void beginManualCheck();
    std::optional<ManualUpdateResult> answerAtOnce();
    std::shared_ptr<PendingCheck> wait();
    void finishManualCheck(const ManualUpdateResult& result);
    void answerWaiting(const ManualUpdateResult& result);
    void armWaitingTimeout();
    void armRetryTimer();
    void handle(const UpdateEngineEvent& event);
    void finishCycle(const std::optional<std::string>& failure);
    void setActivity(UpdateActivity activity);
    void removeUpdatedNotice();
    void write(const std::string& line) const;

    std::string currentVersion_ = "?";
    UpdateConfiguration configuration_ = {};
    std::function<std::unique_ptr<UpdateEngine>()> makeEngine_ = {};
    std::function<bool()> isLocationWritable_ = {};
    std::function<void(const std::string&)> log_ = {};
    UpdateRelaunchMarker relaunchMarker_;
    UpdatedNotice updatedNotice_;
    double manualTimeout_ = 60;
    std::function<bool()> launcherHidden_ = [] { return true; };
    std::function<bool()> interactionInProgress_ = [] { return false; };
    std::function<bool()> panelVisible_ = [] { return false; };
    std::function<void(const ManualUpdateResult&)> onManualResultRevised_ = {};
    std::function<void()> onActivityChanged_ = {};
    UpdateActivity activity_ = UpdateActivity::idle();
    std::unique_ptr<UpdateEngine> engine_ = nullptr;        // present after a successful start
    std::optional<std::string> heldVersion_ = std::nullopt; // ready to install; never cleared
    std::optional<std::string> foundThisCycle_ = std::nullopt;
    std::vector<std::shared_ptr<PendingCheck>> waiting_ = {}; // in the order they came
    base::TimerHandle waitingTimeout_ = {};
    bool manualSaidUpdating_ = false;
    bool installRequested_ = false; // at most one install per process
    base::TimerHandle retryTimer_ = {};
    base::Scheduler& scheduler_;
    const base::WallClock& wallClock_;
    base::WeakPtrFactory<UpdateService> weakFactory_{this};
};

} // namespace velmora::update
