/*
 * Translates the feed updater's delegate callbacks into update events and passes them to one
 * handler. The constructor wires driver, updater and delegate together; afterwards each callback
 * builds its event and hands it to a common sender. Finding no update is treated as a normal
 * result, not as a failure. The callback for installing at once is kept for the update service to
 * fetch.
 */
#include "update/FeedUpdateEngine.h"

#include "update/UpdateFramework.h"

#include <cmath>

namespace velmora::update {

FeedUpdateEngine::FeedUpdateEngine(UpdateBundle bundle, UpdaterEnvironment environment,
                                   std::function<void(const std::string&)> log) {
    // The log is set first, so the driver can already report when the updater is built around it.
    // The updater gets this object as its delegate while the constructor is still running.
    driver_.setLog(std::move(log));
    updater_ =
        std::make_unique<FeedUpdater>(std::move(bundle), driver_, *this, std::move(environment));
}

std::string FeedUpdateEngine::noUpdateReason(const UpdateError& error) {
    const auto found = error.userInfo().find(std::string(kNoUpdateReasonKey));
    if (found == error.userInfo().end() || !found->is_number()) {
        return "unknown";
    }
    const double number = found->get<double>();
    // The range is tested before the cast, because converting a double too large for the integer
    // type is undefined. 2.0 passes, while 2.5, 0 and 6 give "unknown".
    if (number != std::floor(number) || number < 1 || number > 5) {
        return "unknown";
    }
    switch (static_cast<NoUpdateReason>(static_cast<std::int64_t>(number))) {
    case NoUpdateReason::onLatestVersion:
        return "on the latest version";
    case NoUpdateReason::newerThanFeed:
        return "newer than the feed";
    case NoUpdateReason::systemTooOld:
        return "newer version needs a newer macOS";
    case NoUpdateReason::systemTooNew:
        return "newer version does not support this macOS";
    case NoUpdateReason::hardwareDoesNotMatch:
        return "newer version needs other hardware";
    }
    return "unknown";
}

void FeedUpdateEngine::didFindValidUpdate(const UpdateItem& item) {
    send(UpdateEngineEvent::found(item.version));
}

void FeedUpdateEngine::didNotFindUpdate(const UpdateError& error) {
    send(UpdateEngineEvent::notFound(noUpdateReason(error)));
}

void FeedUpdateEngine::willDownloadUpdate(const UpdateItem& item, const std::string&) {
    send(UpdateEngineEvent::downloadStarted(item.version, item.length));
}

void FeedUpdateEngine::didDownloadUpdate(const UpdateItem& item) {
    send(UpdateEngineEvent::downloaded(item.version));
}

void FeedUpdateEngine::failedToDownloadUpdate(const UpdateItem& item, const UpdateError& error) {
    send(UpdateEngineEvent::failed("download of " + item.version + ": " + error.description()));
}

void FeedUpdateEngine::didAbortWithError(const UpdateError& error) {
    // A no-update error sends nothing here; didNotFindUpdate is what reports it, with its reason.
    if (!error.isNoUpdateFound()) {
        send(UpdateEngineEvent::failed(error.description()));
    }
}

void FeedUpdateEngine::didFinishUpdateCycle(const std::optional<UpdateError>& error) {
    // A cycle that found no update finishes without an error text, just like one that succeeded.
    if (!error || error->isNoUpdateFound()) {
        send(UpdateEngineEvent::cycleFinished(std::nullopt));
    } else {
        send(UpdateEngineEvent::cycleFinished(error->description()));
    }
}

bool FeedUpdateEngine::willInstallUpdateOnQuit(const UpdateItem& item,
                                               std::function<void()> immediateInstall) {
    // Stored before the event goes out, so a handler that calls immediateInstall() in response
    // gets the callback of this update and not an earlier one.
    immediateInstall_ = std::move(immediateInstall);
    send(UpdateEngineEvent::readyToInstall(item.version));
    return true;
}

void FeedUpdateEngine::willRelaunchApplication() {
    send(UpdateEngineEvent::willRelaunch());
}

void FeedUpdateEngine::send(const UpdateEngineEvent& event) const {
    // Events are not queued: one sent before a handler is set is dropped.
    if (onEvent_) {
        onEvent_(event);
    }
}

} // namespace velmora::update
