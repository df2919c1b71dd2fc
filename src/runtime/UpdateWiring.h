#pragma once

#include "base/Clock.h"
#include "base/Executor.h"
#include "base/Scheduler.h"
#include "base/WeakPtr.h"
#include "diagnostics/DiagnosticSink.h"
#include "runtime/BundleInfo.h"
#include "runtime/UpdatePlatform.h"
#include "storage/UserDefaults.h"
#include "update/UpdateService.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::coordinator {
class LayoutCoordinator;
}
namespace velmora::presentation {
class DisplayCoordinator;
}

namespace velmora::runtime {

// The runtime's update service and what it is built over: the service is configured from the
// bundle's entries and runs the feed engine on an executor of its own; its install waits until
// the launcher is hidden and nobody is in the middle of something, and it is offered the
// install 2 s after each hide. Owned by the runtime for the whole run. Main thread.
class UpdateWiring {
public:
    // What the service is built from. The executors, the scheduler, the clock and the defaults
    // outlive the wiring.
    struct Parts {
        base::Executor* mainExecutor = nullptr;
        base::Scheduler* mainScheduler = nullptr;
        const base::WallClock* wallClock = nullptr;
        BundleInfo bundle = {};
        UpdatePlatform platform = {};
        std::filesystem::path temporaryRoot = {}; // where downloads get their private folders
        // The engine's downloads, verification and swap run here.
        std::unique_ptr<base::Executor> networkExecutor = nullptr;
        // Where the relaunch marker and the updated notice live; null: a run that carries no
        // settings over keeps them in memory.
        storage::UserDefaults* standardDefaults = nullptr;
        diagnostics::DiagnosticSink log = {}; // the service's and the engine's lines, as `update`
    };

    // Seconds from a hide to the install offer it makes.
    static constexpr double installOfferDelay = 2;

    UpdateWiring() = default;
    UpdateWiring(const UpdateWiring&) = delete;
    UpdateWiring& operator=(const UpdateWiring&) = delete;

    // Builds the service (once), gates its install on `display` being hidden and on no edit
    // draft of `coordinator` and no interaction `viewInteractionInProgress` reports, offers the
    // install after each hide and starts it. `display` and `coordinator` outlive the wiring;
    // either predicate source may be null.
    void start(Parts parts, presentation::DisplayCoordinator& display,
               const coordinator::LayoutCoordinator* coordinator,
               std::function<bool()> viewInteractionInProgress);
    // Stops the install offers still pending and the service's timer, and answers its waiting
    // checks with "quitting".
    void shutdown();

    // The update service; null before start().
    update::UpdateService* service() const { return service_.get(); }

private:
    void launcherPresentationChanged(bool isPresented);

    presentation::DisplayCoordinator* display_ = nullptr; // not owned
    base::Scheduler* mainScheduler_ = nullptr;            // not owned
    std::unique_ptr<base::Executor> networkExecutor_ = nullptr;
    std::unique_ptr<storage::UserDefaults> runDefaults_ = nullptr; // without standard defaults
    std::unique_ptr<update::UpdateService> service_ = nullptr;
    std::vector<base::TimerHandle> pendingOffers_ = {}; // one per hide, until it runs
    base::WeakPtrFactory<UpdateWiring> weakFactory_{this};
};

} // namespace velmora::runtime
