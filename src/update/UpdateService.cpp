/*
 * Drives an update engine and turns its events into a published activity, answers for manual
 * checks and a gated install. start() builds the engine once the configuration and location tests
 * pass; its events then arrive in handle(). A manual check is a coroutine that gets an answer at
 * once or parks an entry in the waiting list until an event, the timeout, shutdown or destruction
 * answers it. Once a version is held, the install gate is tried immediately and again at each
 * timer tick. Engine and timer callbacks hold weak pointers, so a late one does nothing.
 */
#include "update/UpdateService.h"

#include "core/model/LauncherError.h"

#include <chrono>
#include <coroutine>
#include <cstdint>
#include <utility>

namespace velmora::update {
namespace {

constexpr const char* kLocationNotWritable =
    "the current account cannot install updates here (app location not writable)";

// A held update is not in flight: finishCycle() turns just these two states into unavailable when
// a cycle ends with nothing to install.
bool isInFlight(const UpdateActivity& activity) {
    return activity.kind == UpdateActivity::Kind::downloading ||
           activity.kind == UpdateActivity::Kind::preparing;
}

// Keeps the fraction, so 1500 ms after the epoch gives 1.5. The relaunch marker is stored in this
// unit.
double secondsSince1970(base::WallTime time) {
    return std::chrono::duration<double>(time.time_since_epoch()).count();
}

} // namespace

// One suspended manual check: the answer once it is given, and who to resume with it.
class UpdateService::PendingCheck {
public:
    // Records the answer and resumes the waiting check on its own executor.
    void answer(const ManualUpdateResult& result) {
        // Stored before the waiter is looked at: if the answer comes before the check suspends,
        // await_ready() finds it and no resume is needed.
        result_ = result;
        if (waiter_) {
            // The handle is copied into the lambda, so the posted call does not depend on this
            // entry still being in the service's list.
            executor_->post([waiter = waiter_] { waiter.resume(); });
        }
    }

private:
    friend class UpdateService::PendingCheckAwaiter;

    std::optional<ManualUpdateResult> result_ = std::nullopt;
    std::coroutine_handle<> waiter_ = {};
    base::Executor* executor_ = nullptr; // the waiting task's executor; not owned
};

// Suspends a manual check until its pending entry is answered.
class UpdateService::PendingCheckAwaiter {
public:
    explicit PendingCheckAwaiter(std::shared_ptr<PendingCheck> pending)
        : pending_(std::move(pending)) {}

    bool await_ready() const noexcept { return pending_->result_.has_value(); }
    // A template because the executor is read from the waiting coroutine's own promise, which must
    // have an executor member.
    template <typename Promise> void await_suspend(std::coroutine_handle<Promise> waiter) {
        pending_->waiter_ = waiter;
        pending_->executor_ = waiter.promise().executor;
    }
    ManualUpdateResult await_resume() const { return *pending_->result_; }

private:
    // Shared with the waiting list. answerWaiting() drops its share right after answering, and
    // this one keeps the result alive until await_resume() has read it.
    std::shared_ptr<PendingCheck> pending_;
};

UpdateService::UpdateService(Params params, storage::UserDefaults& defaults,
                             base::Scheduler& scheduler, const base::WallClock& wallClock)
    : currentVersion_(std::move(params.currentVersion)),
      configuration_(std::move(params.configuration)), makeEngine_(std::move(params.makeEngine)),
      isLocationWritable_(std::move(params.isLocationWritable)), log_(std::move(params.log)),
      relaunchMarker_(defaults), updatedNotice_(defaults), manualTimeout_(params.manualTimeout),
      scheduler_(scheduler), wallClock_(wallClock) {
    // A notice equal to the running version, say "2.1" under 2.1, starts the activity as updated;
    // "2.0" under 2.1 is stale and removed. A failed read is logged and treated as no notice, so
    // it does not stop construction.
    std::optional<std::string> noticed;
    try {
        noticed = updatedNotice_.version();
    } catch (const core::LauncherError& error) {
        write("updated notice unreadable: " + error.displayName());
    }
    if (noticed && *noticed == currentVersion_) {
        // Assigned directly, without setActivity(): no change handler can be registered yet during
        // construction.
        activity_ = UpdateActivity::updated(*noticed);
    } else if (noticed) {
        removeUpdatedNotice();
    }
}

UpdateService::~UpdateService() {
    // Invalidated before the answers go out: a check that resumes afterwards sees a null service
    // and returns its result without touching the destroyed object.
    weakFactory_.invalidate();
    waitingTimeout_.cancel();
    retryTimer_.cancel();
    for (const auto& pending : std::exchange(waiting_, {})) {
        pending->answer(ManualUpdateResult::unavailable("quitting"));
    }
}

bool UpdateService::start() {
    // The manual check path calls start() each time it gets past its own tests, so a running
    // engine must short-circuit here.
    if (engine_) {
        return true;
    }
    if (!configuration_.isConfigured()) {
        write("updater off: no feed or update key in this build");
        return false;
    }
    // A missing predicate counts as not writable, so updating stays off unless the caller supplies
    // the test.
    if (!isLocationWritable_ || !isLocationWritable_()) {
        write(std::string("updater off: ") + kLocationNotWritable);
        return false;
    }
    std::unique_ptr<UpdateEngine> engine = makeEngine_ ? makeEngine_() : nullptr;
    if (!engine) {
        write("updater off: start failed: no update engine");
        return false;
    }
    // Connected before startUpdater(), so events raised while the updater starts already reach
    // handle().
    engine->setOnEvent([service = weakFactory_.weak()](const UpdateEngineEvent& event) {
        if (service) {
            service->handle(event);
        }
    });
    if (Updater* updater = engine->updater()) {
        try {
            updater->startUpdater();
        } catch (const UpdateError& error) {
            // engine_ is still empty here and the local engine is destroyed on return, so a later
            // start() builds a fresh one.
            write("updater off: start failed: " + describe(error));
            return false;
        }
    }
    engine_ = std::move(engine);
    write("updater on: feed " + (configuration_.feedURL ? configuration_.feedURL->host() : "?") +
          ", checks every 24 h, automatic download");
    return true;
}

base::Task<ManualUpdateResult> UpdateService::checkNow() {
    return manualCheck(weakFactory_.weak());
}

// Static and given a weak pointer by value, so the coroutine frame holds no `this`. The service
// may disappear while the check is suspended, which is why the pointer is tested again after
// co_await before it is used.
base::Task<ManualUpdateResult> UpdateService::manualCheck(base::WeakPtr<UpdateService> service) {
    if (!service) {
        co_return ManualUpdateResult::unavailable("quitting");
    }
    service->beginManualCheck();
    std::optional<ManualUpdateResult> result = service->answerAtOnce();
    if (!result) {
        // wait() runs before the suspension and may already have led to an answer; the awaiter
        // then continues without suspending.
        result = co_await PendingCheckAwaiter(service->wait());
        if (!service) {
            co_return *result;
        }
    }
    service->finishManualCheck(*result);
    co_return *result;
}

void UpdateService::beginManualCheck() {
    if (activity_.kind == UpdateActivity::Kind::updated) {
        removeUpdatedNotice();
    }
    // The position order decides what a check may replace: a state ranked before upToDate stays
    // visible, and checking is not set twice.
    if (activity_.position() >= UpdateActivity::upToDate("").position() &&
        activity_.kind != UpdateActivity::Kind::checking) {
        setActivity(UpdateActivity::checking());
    }
}

// Gives the answers that need no new word from the engine, in order of precedence: configuration,
// location, start, a held version, then a version found by the running session. An empty result
// sends the caller on to wait().
std::optional<ManualUpdateResult> UpdateService::answerAtOnce() {
    if (!configuration_.isConfigured()) {
        return ManualUpdateResult::unavailable("not configured");
    }
    if (!isLocationWritable_ || !isLocationWritable_()) {
        write(std::string("manual check: ") + kLocationNotWritable);
        return ManualUpdateResult::unavailable("location not writable");
    }
    if (!start() || !engine_) {
        return ManualUpdateResult::unavailable("updater did not start");
    }
    if (heldVersion_) {
        return ManualUpdateResult::updating(*heldVersion_);
    }
    const Updater* updater = engine_->updater();
    // A running session that has found nothing yet is not enough for an answer; the check then
    // waits for that session's outcome.
    if (updater && updater->sessionInProgress() && foundThisCycle_) {
        return ManualUpdateResult::updating(*foundThisCycle_);
    }
    return std::nullopt;
}

std::shared_ptr<UpdateService::PendingCheck> UpdateService::wait() {
    auto pending = std::make_shared<PendingCheck>();
    // Listed before the engine is asked, so an event raised from inside
    // checkForUpdatesInBackground() finds this entry and can answer it.
    waiting_.push_back(pending);
    armWaitingTimeout();
    Updater* updater = engine_ ? engine_->updater() : nullptr;
    // With a session already running no second one is started; its events answer this entry as
    // well.
    if (updater && !updater->sessionInProgress()) {
        updater->checkForUpdatesInBackground();
    }
    return pending;
}

void UpdateService::finishManualCheck(const ManualUpdateResult& result) {
    write("manual check result: " + describe(result));
    switch (result.kind) {
    case ManualUpdateResult::Kind::upToDate:
        setActivity(UpdateActivity::upToDate(result.text));
        break;
    case ManualUpdateResult::Kind::updating:
        // The check resumes through its executor, so download events may have come first. Only
        // checking is replaced, which keeps a byte count already published from falling back to 0.
        if (activity_.kind == UpdateActivity::Kind::checking) {
            setActivity(UpdateActivity::downloading(result.text, 0));
        }
        break;
    case ManualUpdateResult::Kind::unavailable:
        setActivity(UpdateActivity::unavailable());
        break;
    }
}

void UpdateService::answerWaiting(const ManualUpdateResult& result) {
    // One cycle can report several outcomes, for example found and later cycleFinished. The first
    // empties the list, and the later ones end here unless a new check has joined.
    if (waiting_.empty()) {
        return;
    }
    waitingTimeout_.cancel();
    waitingTimeout_ = {};
    // The list is emptied before anyone is answered, so no entry can be answered twice.
    const auto taken = std::exchange(waiting_, {});
    if (result.kind == ManualUpdateResult::Kind::updating) {
        // Remembered so that finishCycle() can revise the answer if the cycle ends without a held
        // version.
        manualSaidUpdating_ = true;
    }
    for (const auto& pending : taken) {
        pending->answer(result);
    }
}

void UpdateService::armWaitingTimeout() {
    waitingTimeout_.cancel();
    // Whole seconds serve the message only: 60.0 reads "60 s", where std::to_string on the double
    // would give "60.000000". The timer keeps the fraction.
    const auto wholeSeconds = static_cast<std::int64_t>(manualTimeout_);
    waitingTimeout_ =
        scheduler_.schedule(manualTimeout_, [service = weakFactory_.weak(), wholeSeconds] {
            if (service) {
                service->answerWaiting(ManualUpdateResult::unavailable(
                    "no answer within " + std::to_string(wholeSeconds) + " s"));
            }
        });
}

void UpdateService::armRetryTimer() {
    retryTimer_.cancel();
    retryTimer_ = scheduler_.schedule(retryInterval, [service = weakFactory_.weak()] {
        if (service) {
            // Armed before the attempt, because installIfAllowed() cancels the timer when it goes
            // ahead. In the other order a new timer would survive the install request.
            service->armRetryTimer(); // repeats until an install starts or shutdown
            service->installIfAllowed("timer");
        }
    });
}

void UpdateService::installIfAllowed(const std::string& trigger) {
    if (!heldVersion_ || !engine_ || installRequested_) {
        return;
    }
    // All three predicates are called before the decision, so the deferral line can report each
    // value, not just the first that blocked.
    const bool hidden = launcherHidden_();
    const bool interaction = interactionInProgress_();
    const bool panel = panelVisible_();
    if (interaction || panel || !hidden) {
        const auto flag = [](bool value) { return value ? "true" : "false"; };
        write("install of " + *heldVersion_ + " deferred (" + trigger + "): launcherHidden=" +
              flag(hidden) + " interaction=" + flag(interaction) + " panel=" + flag(panel));
        return;
    }
    // Set before the install runs, so a trigger arriving from within it returns at the top instead
    // of requesting a second install.
    installRequested_ = true;
    retryTimer_.cancel();
    retryTimer_ = {};
    write("installing " + *heldVersion_ + " (" + trigger + ")");
    // Held in a local function object, so the callable stays alive while it runs even if the
    // engine drops its own.
    if (const std::function<void()> install = engine_->immediateInstall()) {
        install();
    }
}

void UpdateService::handle(const UpdateEngineEvent& event) {
    using Kind = UpdateEngineEvent::Kind;
    switch (event.kind) {
    case Kind::found:
        foundThisCycle_ = event.text;
        write("check: found " + event.text);
        answerWaiting(ManualUpdateResult::updating(event.text));
        break;
    case Kind::notFound:
        write("check: no update (" + event.text + ")");
        // The event's text is the reason for finding nothing and goes to the log; the answer
        // carries the running version.
        answerWaiting(ManualUpdateResult::upToDate(currentVersion_));
        break;
    case Kind::failed:
        write("update failed: " + event.text);
        answerWaiting(ManualUpdateResult::unavailable(event.text));
        break;
    case Kind::cycleFinished:
        finishCycle(event.failure);
        break;
    case Kind::downloadStarted:
        write("downloading " + event.text + " (" + std::to_string(event.bytes) + " bytes)");
        setActivity(UpdateActivity::downloading(event.text, event.bytes));
        break;
    case Kind::downloaded:
        setActivity(UpdateActivity::preparing(event.text));
        break;
    case Kind::readyToInstall:
        // Set first because installIfAllowed() needs it, and because finishCycle() uses it to
        // leave the ready state alone when the cycle ends.
        heldVersion_ = event.text;
        setActivity(UpdateActivity::ready(event.text));
        write("ready to install " + event.text + ": waiting until the launcher is hidden and idle");
        answerWaiting(ManualUpdateResult::updating(event.text));
        // The timer must exist before the first attempt, so that an install starting right away
        // can cancel it.
        armRetryTimer();
        installIfAllowed("ready");
        break;
    case Kind::willRelaunch:
        try {
            relaunchMarker_.store(secondsSince1970(wallClock_.now()));
        } catch (const core::LauncherError& error) {
            // A failed store does not hold up the relaunch; the new process just finds no fresh
            // marker.
            write("relaunch marker not kept: " + error.displayName());
        }
        write("relaunching into " + heldVersion_.value_or("the new version"));
        break;
    }
}

void UpdateService::finishCycle(const std::optional<std::string>& failure) {
    if (failure) {
        write("check cycle ended: " + *failure);
        // Reaches only checks that no earlier event answered. Those already told "updating" are
        // handled by the revision below.
        answerWaiting(ManualUpdateResult::unavailable(*failure));
    } else {
        answerWaiting(ManualUpdateResult::upToDate(currentVersion_));
    }
    if (heldVersion_) {
        return;
    }
    // Example: found "2.1" answers a check with updating, then the download fails. With no version
    // held, the handler is told unavailable with the failure's text.
    if (manualSaidUpdating_ && onManualResultRevised_) {
        onManualResultRevised_(ManualUpdateResult::unavailable(
            failure.value_or("ended without an installable update")));
    }
    if (isInFlight(activity_)) {
        setActivity(UpdateActivity::unavailable());
    }
    // Both belong to one cycle; left set, they would make the next session answer with an old
    // version or revise an answer it never gave.
    foundThisCycle_.reset();
    manualSaidUpdating_ = false;
}

void UpdateService::settingsClosed() {
    if (activity_.kind == UpdateActivity::Kind::updated) {
        removeUpdatedNotice();
        setActivity(UpdateActivity::idle());
    }
}

void UpdateService::noteRelaunchedAfterUpdate() {
    try {
        // Stored even when the activity below stays as it is, so the next launch of this version
        // can still show updated.
        updatedNotice_.store(currentVersion_);
    } catch (const core::LauncherError& error) {
        write("updated notice not kept: " + error.displayName());
    }
    using Kind = UpdateActivity::Kind;
    // A newer update already being checked, fetched or held takes precedence over news of the last
    // one.
    if (activity_.kind != Kind::downloading && activity_.kind != Kind::preparing &&
        activity_.kind != Kind::ready && activity_.kind != Kind::checking) {
        setActivity(UpdateActivity::updated(currentVersion_));
    }
}

void UpdateService::shutdown() {
    retryTimer_.cancel();
    retryTimer_ = {};
    answerWaiting(ManualUpdateResult::unavailable("quitting"));
}

std::string UpdateService::describe(const UpdateError& error) {
    return error.description();
}

std::string UpdateService::describe(const ManualUpdateResult& result) {
    return result.description();
}

// The three gate predicates must be callable, since installIfAllowed() calls them without testing
// for an empty function.
void UpdateService::setLauncherHidden(std::function<bool()> predicate) {
    launcherHidden_ = std::move(predicate);
}
void UpdateService::setInteractionInProgress(std::function<bool()> predicate) {
    interactionInProgress_ = std::move(predicate);
}
void UpdateService::setPanelVisible(std::function<bool()> predicate) {
    panelVisible_ = std::move(predicate);
}
void UpdateService::setOnManualResultRevised(
    std::function<void(const ManualUpdateResult&)> handler) {
    onManualResultRevised_ = std::move(handler);
}
void UpdateService::setOnActivityChanged(std::function<void()> handler) {
    onActivityChanged_ = std::move(handler);
}

void UpdateService::setActivity(UpdateActivity activity) {
    if (activity == activity_) {
        return;
    }
    // Assigned before the handler runs, because the handler gets no argument and has to read
    // activity(). An equal activity returned above, so repeats are neither logged nor announced.
    activity_ = std::move(activity);
    write("activity: " + activity_.description());
    if (onActivityChanged_) {
        onActivityChanged_();
    }
}

void UpdateService::removeUpdatedNotice() {
    try {
        updatedNotice_.remove();
    } catch (const core::LauncherError& error) {
        write("updated notice not removed: " + error.displayName());
    }
}

void UpdateService::write(const std::string& line) const {
    if (log_) {
        log_(line);
    }
}

} // namespace velmora::update
