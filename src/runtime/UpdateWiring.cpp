/*
 * Composes the update service from the process's parts and ties it to the launcher's visibility.
 * Starting builds the service, gives it a factory for its engine and the questions it asks about
 * the launcher, and only then sets it running. From there, each time the launcher becomes hidden,
 * a delayed offer to install is scheduled on the main scheduler. Shutting down cancels the offers
 * still waiting before it stops the service.
 */
#include "runtime/UpdateWiring.h"

#include "coordinator/LayoutCoordinator.h"
#include "presentation/display/DisplayCoordinator.h"
#include "storage/MemoryUserDefaults.h"
#include "update/FeedUpdateEngine.h"
#include "update/UpdateLocation.h"

#include <algorithm>
#include <utility>

namespace velmora::runtime {

using diagnostics::DiagnosticCategory;

namespace {

// A manual check waits this long for the engine's answer.
constexpr double manualCheckTimeout = 60;

std::function<void(const std::string&)> updateLines(diagnostics::DiagnosticSink log) {
    return [log = std::move(log)](const std::string& line) {
        // An empty sink is allowed: the lines are then dropped, and callers need no test of their
        // own.
        if (log) {
            log(DiagnosticCategory::update, line);
        }
    };
}

} // namespace

void UpdateWiring::start(Parts parts, presentation::DisplayCoordinator& display,
                         const coordinator::LayoutCoordinator* coordinator,
                         std::function<bool()> viewInteractionInProgress) {
    // A second start does nothing. The service is not reset by shutdown(), so this also holds
    // after a shutdown.
    if (service_) {
        return;
    }
    display_ = &display;
    mainScheduler_ = parts.mainScheduler;
    networkExecutor_ = std::move(parts.networkExecutor);
    storage::UserDefaults* defaults = parts.standardDefaults;
    // With no defaults given, the service works on a store in memory that lasts as long as this
    // object. It is held in a member because the service is constructed over a reference to it.
    if (defaults == nullptr) {
        runDefaults_ = std::make_unique<storage::MemoryUserDefaults>();
        defaults = runDefaults_.get();
    }

    const std::optional<std::filesystem::path> bundleFolder =
        parts.platform.executable ? update::UpdateLocation::bundleOf(*parts.platform.executable)
                                  : std::nullopt;
    update::UpdateService::Params params;
    params.currentVersion = parts.bundle.shortVersion.value_or("?");
    params.configuration = update::UpdateConfiguration::fromEntries(parts.bundle.updateFeedURL,
                                                                    parts.bundle.updatePublicKey);
    // Writability is checked at each call, not once at the start. Without a bundle folder the
    // answer is false.
    params.isLocationWritable = [bundleFolder] {
        return bundleFolder && update::UpdateLocation::isWritable(*bundleFolder);
    };
    params.log = updateLines(parts.log);
    params.manualTimeout = manualCheckTimeout;
    // The factory takes copies because `parts` ends with start() and `params` is moved into the
    // service. The network executor is captured as a plain pointer, which is why networkExecutor_
    // has to be filled before this.
    params.makeEngine = [bundleFolder, executable = parts.platform.executable,
                         version = params.currentVersion, configuration = params.configuration,
                         mainExecutor = parts.mainExecutor, mainScheduler = parts.mainScheduler,
                         network = networkExecutor_.get(), temporaryRoot = parts.temporaryRoot,
                         relaunch = parts.platform.relaunch, system = parts.platform.system,
                         log = parts.log]() -> std::unique_ptr<update::UpdateEngine> {
        // These tests guard the dereferences below. A bundle folder exists only if an executable
        // was given, and the feed address and key are read only when the configuration says it is
        // complete.
        if (!bundleFolder || !configuration.isConfigured()) {
            return nullptr;
        }
        update::UpdaterEnvironment environment;
        environment.mainExecutor = mainExecutor;
        environment.mainScheduler = mainScheduler;
        environment.networkExecutor = network;
        environment.temporaryRoot = temporaryRoot;
        environment.relaunch = relaunch;
        environment.system = system;
        return std::make_unique<update::FeedUpdateEngine>(
            update::UpdateBundle{*bundleFolder, *executable, version, configuration.feedURL->text(),
                                 *configuration.publicKey},
            std::move(environment), updateLines(log));
    };
    service_ = std::make_unique<update::UpdateService>(std::move(params), *defaults,
                                                       *parts.mainScheduler, *parts.wallClock);

    presentation::DisplayCoordinator* const shown = display_;
    service_->setLauncherHidden([shown] { return shown->state().isHidden(); });
    service_->setInteractionInProgress(
        [coordinator, viewInteraction = std::move(viewInteractionInProgress)] {
            // An open draft counts as interaction whatever the view reports. With neither a
            // coordinator nor a view callback, the launcher counts as idle.
            if (coordinator != nullptr && coordinator->draft().has_value()) {
                return true;
            }
            return viewInteraction && viewInteraction();
        });
    display.onPresentationChanged.add([self = weakFactory_.weak()](double, bool isPresented) {
        if (self) {
            self->launcherPresentationChanged(isPresented);
        }
    });
    // Comes last so that the service already has its callbacks when it begins to work.
    service_->start();
}

void UpdateWiring::launcherPresentationChanged(bool isPresented) {
    // A change to not presented is not enough: the display state must also say hidden, otherwise
    // no offer is made.
    if (isPresented || !display_->state().isHidden()) {
        return;
    }
    // Drops the handles that have run or been cancelled, so the list does not grow with every
    // hide.
    std::erase_if(pendingOffers_, [](const base::TimerHandle& offer) { return !offer.isActive(); });
    // Each hide makes its own offer; the service decides then whether the launcher is still
    // hidden and idle.
    pendingOffers_.push_back(
        mainScheduler_->schedule(installOfferDelay, [self = weakFactory_.weak()] {
            if (self && self->service_) {
                self->service_->installIfAllowed("hidden");
            }
        }));
}

void UpdateWiring::shutdown() {
    // The exchange empties the member before the loop, so a second shutdown finds no offers left
    // to cancel.
    for (const base::TimerHandle& offer : std::exchange(pendingOffers_, {})) {
        offer.cancel();
    }
    if (service_) {
        service_->shutdown();
    }
}

} // namespace velmora::runtime
