#pragma once

#include "base/FileSystem.h"
#include "base/Scheduler.h"
#include "input/WorkspaceApplicationObserving.h"

#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace velmora::live {

// The running applications by bundle identifier on Linux: the processes in /proc that run a
// program inside a bundle ("*.app") whose Info.plist declares the identifier. Linux tells no one
// when a process starts, so while anything is observed the processes are looked at again every
// `pollInterval` seconds on the main thread; what a process runs is read once per process.
class ProcWorkspaceApplicationObserver final : public input::WorkspaceApplicationObserving {
public:
    static constexpr double defaultPollInterval = 2.0;

    // Processes under `procRoot`, Info.plist files read through `fileSystem`, polls scheduled on
    // `mainScheduler`; both outlive the observer.
    ProcWorkspaceApplicationObserver(const base::FileSystem& fileSystem,
                                     base::Scheduler& mainScheduler,
                                     std::filesystem::path procRoot = "/proc",
                                     double pollInterval = defaultPollInterval);
    ~ProcWorkspaceApplicationObserver() override;

    ProcWorkspaceApplicationObserver(const ProcWorkspaceApplicationObserver&) = delete;
    ProcWorkspaceApplicationObserver& operator=(const ProcWorkspaceApplicationObserver&) = delete;

    std::unique_ptr<input::WorkspaceObservation>
    add(const std::string& bundleIdentifier, bool launches, std::function<void()> handler) override;
    // Ascending; empty for an empty identifier.
    std::vector<std::int32_t> runningPIDs(const std::string& bundleIdentifier) const override;

private:
    class Token;
    struct Observer {
        std::string bundleIdentifier;
        bool launches = true;
        std::function<void()> handler;
    };
    struct Process {
        std::timespec started = {};              // tells a reused process number apart
        std::set<std::string> bundleIdentifiers; // of the bundles it runs from
    };

    void remove(int observerID);
    void schedulePoll();
    void poll();
    // Brings the process table up to date with /proc.
    void scan() const;

    const base::FileSystem& fileSystem_;
    base::Scheduler& mainScheduler_;
    std::filesystem::path procRoot_;
    double pollInterval_;
    std::map<int, Observer> observers_ = {};
    int nextObserverID_ = 0;
    std::map<std::string, std::vector<std::int32_t>> lastSeen_ = {}; // by observed identifier
    mutable std::map<std::int32_t, Process> processes_ = {};
    base::TimerHandle nextPoll_ = {};
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true); // read by scheduled polls
};

} // namespace velmora::live
