#pragma once

#include "base/Executor.h"
#include "base/Task.h"
#include "base/WeakPtr.h"
#include "core/model/AppRecord.h"
#include "features/recycling/DeletionEligibility.h"

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace velmora::recycling {
class ApplicationRecycling;
}

namespace velmora::presentation {

class DeletionHost;
class DisplayCoordinator;
class LauncherContent;

// Deleting applications from the launcher: while editing, it asks the recycler, one
// application at a time and yielding between them, which of the shown applications may go to
// the Trash (those show a delete badge), and a pressed badge asks for confirmation and hands
// the application to the recycler, whose own check at that moment is the real gate. The only
// writer of the eligibility state. Main thread; its tasks hold it weakly.
class DeletionController {
public:
    // Reads the catalog and pages from `content` and the display state from `display`; tasks
    // run on `mainExecutor`. All outlive the controller.
    DeletionController(DeletionHost& host, const LauncherContent& content,
                       const DisplayCoordinator& display, base::Executor& mainExecutor);

    DeletionController(const DeletionController&) = delete;
    DeletionController& operator=(const DeletionController&) = delete;

    // Queues the checks of the applications now shown (the main page, then every page of an
    // open folder) that have no answer and none pending, and starts the worker.
    void requestEligibilityForVisibleApps();
    // Forgets every answer and every queued check; a check under way is dropped when it ends.
    void clear();
    // Whether `appID` may show a delete badge.
    bool isEligible(const std::string& appID) const;
    // Confirms and deletes `appID`, when editing and it was found eligible; one confirmation at
    // a time.
    void requestDeletion(const std::string& appID);

    // Test seams.
    std::size_t queuedForTesting() const { return queue_.size(); }
    std::size_t pendingForTesting() const { return pending_.size(); }
    bool isWorkerRunningForTesting() const { return workerRunning_; }

private:
    void startWorker();
    static base::Task<void> runWorker(base::WeakPtr<DeletionController> self, std::uint64_t token);
    void storeAnswer(const std::string& appID, recycling::DeletionEligibility answer);
    void answered(const std::string& appID, bool confirmed);
    static base::Task<void> runRecycle(base::WeakPtr<DeletionController> self,
                                       recycling::ApplicationRecycling* recycler,
                                       core::AppRecord record, bool confirmed);
    // "self" or "other(<pid>)", and the display state, for the diagnostic lines.
    std::string front() const;
    std::string launcherState() const;

    DeletionHost& host_;                // not owned; the controller
    const LauncherContent& content_;    // not owned
    const DisplayCoordinator& display_; // not owned
    base::Executor& mainExecutor_;      // not owned
    std::unordered_map<std::string, recycling::DeletionEligibility> results_ = {};
    std::unordered_set<std::string> pending_ = {};
    std::deque<std::string> queue_ = {};
    bool workerRunning_ = false;
    bool badgeRenderScheduled_ = false;
    bool confirmationShown_ = false;
    // Rises with every clear, so an answer of an earlier session or catalog is never stored.
    std::uint64_t token_ = 0;
    base::WeakPtrFactory<DeletionController> weakFactory_{this};
};

} // namespace velmora::presentation
